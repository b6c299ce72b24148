// SPDX-License-Identifier: GPL-3.0-or-later
// Reads one expression per line from standard input and writes, for each, its value's
// text form or its failure: !division-by-zero, !malformed, !other. With --why, a failure
// is followed by a tab, the reason's key word, a tab and the 1-based column where it
// was found.
//
// Answers are written in large pieces while more input is already waiting, and all of
// them before the tool would wait for more: a stream of lines costs few writes, and a
// caller that sends one line and waits gets its answer at once.

#include "evaluator.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <variant>

namespace {

constexpr std::size_t piece_size = 1 << 16;

// Whether a failure's reason and column follow it.
enum class Why {
    untold,
    told,
};

void append_kind(std::string &output, evaluator::Failure failure)
{
    switch (failure) {
    case evaluator::Failure::division_by_zero:
        output += "!division-by-zero";
        break;
    case evaluator::Failure::malformed:
        output += "!malformed";
        break;
    case evaluator::Failure::other:
        output += "!other";
        break;
    }
}

// A stable key word for each reason, for scripts to read.
const char *key_word_of(evaluator::Reason reason)
{
    using evaluator::Reason;
    switch (reason) {
    case Reason::nothing_to_compute:
        return "nothing-to-compute";
    case Reason::unclosed_bracket:
        return "unclosed-bracket";
    case Reason::unopened_bracket:
        return "unopened-bracket";
    case Reason::empty_brackets:
        return "empty-brackets";
    case Reason::missing_operand:
        return "missing-operand";
    case Reason::missing_left_operand:
        return "missing-left-operand";
    case Reason::extra_point:
        return "extra-point";
    case Reason::lone_point:
        return "lone-point";
    case Reason::cut_exponent:
        return "cut-exponent";
    case Reason::leading_zero:
        return "leading-zero";
    case Reason::missing_operator:
        return "missing-operator";
    case Reason::unknown_character:
        return "unknown-character";
    case Reason::division_by_zero:
        return "division-by-zero";
    case Reason::zero_to_negative_power:
        return "zero-to-negative-power";
    case Reason::call_of_non_function:
        return "call-of-non-function";
    case Reason::missing_argument:
        return "missing-argument";
    case Reason::unknown_name:
        return "unknown-name";
    case Reason::not_finite:
        return "not-finite";
    case Reason::negative_square_root:
        return "negative-square-root";
    case Reason::integer_too_large:
        return "integer-too-large";
    case Reason::too_large_for_real:
        return "too-large-for-real";
    case Reason::real_power_too_large:
        return "real-power-too-large";
    case Reason::power_not_real:
        return "power-not-real";
    case Reason::work_budget_spent:
        return "work-budget-spent";
    case Reason::out_of_memory:
        return "out-of-memory";
    }
    return "";
}

// The 1-based column of a byte offset, counting characters of UTF-8 (the bytes that
// begin one) and every byte that is none.
std::size_t column_of(std::string_view line, std::size_t offset)
{
    std::size_t column = 1;
    for (std::size_t at = 0; at < offset; ++at)
        if ((static_cast<unsigned char>(line[at]) & 0xC0) != 0x80)
            ++column;
    return column;
}

void append_answer(std::string &output, std::string_view line, Why why)
{
    std::visit(evaluator::overloaded{
                       [&output](const evaluator::Number &value) {
                           output += evaluator::text_form(value);
                       },
                       [&](const evaluator::Fault &fault) {
                           append_kind(output, fault.kind());
                           if (why == Why::untold)
                               return;
                           output += '\t';
                           output += key_word_of(fault.reason);
                           output += '\t';
                           output += std::to_string(column_of(line, fault.at));
                       },
               },
               evaluator::evaluate(line));
    output += '\n';
}

// Says why the tool stops, as standard tools do. A reader that went away (a closed
// pipe) needs no word: SIGPIPE ends the tool silently, or, where it is ignored, so does
// this.
int stopped(const char *what, int error)
{
    if (error != EPIPE)
        std::fprintf(stderr, "evaluate: %s error: %s\n", what, std::strerror(error));
    return EXIT_FAILURE;
}

// 0, or the error that stopped the writing.
int write_out(std::string &output)
{
    std::string_view rest = output;
    while (!rest.empty()) {
        const ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return EIO;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    output.clear();
    return 0;
}

bool input_waiting()
{
    pollfd input{ STDIN_FILENO, POLLIN, 0 };
    return poll(&input, 1, 0) > 0;
}

// Reads what is there, waiting only when nothing is; 0 at the end of the input.
ssize_t read_in(char *buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = read(STDIN_FILENO, buffer, size);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

// Answers every line of the input; on an error of the input or the output, says which
// and fails.
int answer_every_line(Why why)
{
    std::string input; // read but not yet answered: the start of a line
    std::string output;
    char piece[piece_size];
    for (;;) {
        if (!output.empty() && (output.size() >= piece_size || !input_waiting())) {
            if (const int error = write_out(output))
                return stopped("write", error);
        }
        const ssize_t count = read_in(piece, sizeof piece);
        if (count < 0)
            return stopped("read", errno);
        const bool ended = count == 0;
        // What was read before holds no "\n": only the new piece is searched, so that a
        // long line costs time in proportion to its length.
        const std::size_t searched = input.size();
        if (!ended)
            input.append(piece, static_cast<std::size_t>(count));
        else if (!input.empty())
            input += '\n'; // a last line without its "\n" is answered too

        // Only "\n" ends a line: any other byte, "\r" included, belongs to the expression.
        // Every line is answered here, the last one too: the answer is then compiled into
        // this loop, where a call of its own cost each line 20 instructions more.
        const std::string_view read = input;
        std::size_t line_start = 0;
        for (std::size_t end = read.find('\n', searched); end != std::string_view::npos;
             end = read.find('\n', line_start)) {
            append_answer(output, read.substr(line_start, end - line_start), why);
            line_start = end + 1;
        }
        input.erase(0, line_start);
        if (ended)
            break;
    }
    if (const int error = write_out(output))
        return stopped("write", error);
    return EXIT_SUCCESS;
}

} // namespace

// An exception (memory running out for the input kept) ends the tool with its reason,
// never with a partial answer taken for the whole.
int main(int argc, char *argv[])
{
    const std::string_view usage = "usage: evaluate [--why] <expressions >answers\n";
    Why why = Why::untold;
    for (int argument = 1; argument < argc; ++argument) {
        if (std::string_view(argv[argument]) == "--why") {
            why = Why::told;
        } else {
            std::fprintf(stderr, "evaluate: unknown option: %s\n%s", argv[argument], usage.data());
            return 2;
        }
    }
    try {
        return answer_every_line(why);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "evaluate: %s\n", failure.what());
    } catch (...) {
        std::fputs("evaluate: an exception of unknown type\n", stderr);
    }
    return EXIT_FAILURE;
}

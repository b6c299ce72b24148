// SPDX-License-Identifier: GPL-3.0-or-later
// Reads one expression per line from standard input and writes, for each, its value's
// text form or its failure: !division-by-zero, !malformed, !other.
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
#include <exception>
#include <string>
#include <string_view>
#include <variant>

namespace {

constexpr std::size_t piece_size = 1 << 16;

void append_failure(std::string &output, evaluator::Failure failure)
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

void append_answer(std::string &output, const evaluator::Outcome &outcome)
{
    std::visit(evaluator::overloaded{
                       [&output](const evaluator::Number &value) {
                           output += evaluator::text_form(value);
                       },
                       [&output](evaluator::Failure failure) { append_failure(output, failure); },
               },
               outcome);
    output += '\n';
}

bool write_out(std::string &output)
{
    std::string_view rest = output;
    while (!rest.empty()) {
        const ssize_t written = write(STDOUT_FILENO, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    output.clear();
    return true;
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

// Answers every line of the input; 1 when the input or output fails.
int answer_every_line()
{
    std::string input; // read but not yet answered: the start of a line
    std::string output;
    char piece[piece_size];
    for (;;) {
        if (!output.empty() && (output.size() >= piece_size || !input_waiting())
            && !write_out(output))
            return 1;
        const ssize_t count = read_in(piece, sizeof piece);
        if (count < 0)
            return 1;
        if (count == 0)
            break;
        input.append(piece, static_cast<std::size_t>(count));

        // Only "\n" ends a line: any other byte, "\r" included, belongs to the expression.
        std::string_view unanswered = input;
        for (std::size_t end; (end = unanswered.find('\n')) != std::string_view::npos;) {
            append_answer(output, evaluator::evaluate(unanswered.substr(0, end)));
            unanswered.remove_prefix(end + 1);
        }
        input.erase(0, input.size() - unanswered.size());
    }
    // A last line without its "\n" is answered too.
    if (!input.empty())
        append_answer(output, evaluator::evaluate(input));
    return write_out(output) ? 0 : 1;
}

} // namespace

// An exception (memory running out for the input kept) ends the tool with its reason,
// never with a partial answer taken for the whole.
int main()
{
    try {
        return answer_every_line();
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "evaluate: %s\n", failure.what());
    } catch (...) {
        std::fputs("evaluate: an exception of unknown type\n", stderr);
    }
    return EXIT_FAILURE;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an expression: the scanner, and a reader that computes as it reads.
//
// The grammar, loosest binding first:
//   text    := sum end
//   sum     := product { ("+" | "-") product }
//   product := unary { ("*" | "/" | "//") unary }
//   unary   := ("+" | "-") unary | power
//   power   := call ["**" unary]
//   call    := primary { "(" [sum] ")" }
//   primary := integer | real | name | "(" sum ")"
//
// The reader keeps what is still open (operators waiting for their right operand,
// parentheses waiting for their close) on a stack of its own instead of recursing, so that
// nesting is bounded only by the text's length. It reduces an operator as soon as the
// grammar has its operands: the computation follows the text left to right, as one would
// by hand.

#include "arithmetic.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <variant>
#include <vector>

namespace evaluator {
namespace {

enum class Token : std::uint8_t {
    integer,
    real,
    name,
    plus,
    minus,
    star,
    double_star,
    slash,
    double_slash,
    open,
    close,
    end,
    invalid,
};

struct Lexeme
{
    Token token;
    // Why an invalid lexeme is no token.
    Reason invalid_because;
    std::string_view text;
};

bool is_digit(char character)
{
    return character >= '0' && character <= '9';
}

bool is_letter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')
            || character == '_';
}

// Reads a text's tokens one after another.
class Scanner
{
public:
    explicit Scanner(std::string_view text)
        : next_(text.data()), end_(text.data() + text.size()) { }

    // Operators are read longest first: "**" before "*", "//" before "/".
    Lexeme scan()
    {
        if (next_ == end_)
            return { Token::end, {}, std::string_view(end_, 0) };
        const char character = *next_;
        switch (character) {
        case '+':
            return take(Token::plus, 1);
        case '-':
            return take(Token::minus, 1);
        case '*':
            return doubled() ? take(Token::double_star, 2) : take(Token::star, 1);
        case '/':
            return doubled() ? take(Token::double_slash, 2) : take(Token::slash, 1);
        case '(':
            return take(Token::open, 1);
        case ')':
            return take(Token::close, 1);
        default:
            break;
        }
        if (is_digit(character) || character == '.')
            return number();
        if (is_letter(character)) {
            const char *end = next_ + 1;
            while (end < end_ && (is_letter(*end) || is_digit(*end)))
                ++end;
            return take(Token::name, static_cast<std::size_t>(end - next_));
        }
        // The whole character, however many bytes of UTF-8 it takes.
        const char *end = next_ + 1;
        while (end < end_ && (static_cast<unsigned char>(*end) & 0xC0) == 0x80
               && (static_cast<unsigned char>(character) & 0xC0) == 0xC0)
            ++end;
        return invalid(Reason::unknown_character, end);
    }

    Token peek() const { return Scanner(*this).scan().token; }

    // Where the lexeme scanned last ends.
    const char *read_to() const { return next_; }

private:
    bool doubled() const { return next_ + 1 < end_ && next_[1] == next_[0]; }

    Lexeme take(Token token, std::size_t length)
    {
        const Lexeme lexeme{ token, Reason::unknown_character, std::string_view(next_, length) };
        next_ += length;
        return lexeme;
    }

    Lexeme invalid(Reason why, const char *end)
    {
        Lexeme lexeme = take(Token::invalid, static_cast<std::size_t>(end - next_));
        lexeme.invalid_because = why;
        return lexeme;
    }

    const char *digits_end(const char *from) const
    {
        while (from < end_ && is_digit(*from))
            ++from;
        return from;
    }

    // number := digits ["." [digits]] [exponent] | "." digits [exponent]
    // exponent := "e" ["+" | "-"] digits
    Lexeme number()
    {
        const char *end = digits_end(next_);
        const bool integer_digits = end > next_;
        bool real = false;
        if (end < end_ && *end == '.') {
            const char *const fraction_end = digits_end(end + 1);
            if (!integer_digits && fraction_end == end + 1)
                return invalid(Reason::lone_point, end + 1);
            real = true;
            end = fraction_end;
        }
        if (end < end_ && *end == 'e') {
            const char *digits_start = end + 1;
            if (digits_start < end_ && (*digits_start == '+' || *digits_start == '-'))
                ++digits_start;
            end = digits_end(digits_start);
            if (end == digits_start)
                return invalid(Reason::cut_exponent, end);
            real = true;
        }
        const std::size_t length = static_cast<std::size_t>(end - next_);
        if (real)
            return take(Token::real, length);
        // Only a literal of zeros may start with a zero.
        if (length > 1 && *next_ == '0'
            && std::find_if(next_, end, [](char digit) { return digit != '0'; }) != end)
            return invalid(Reason::leading_zero, end);
        return take(Token::integer, length);
    }

    const char *next_;
    const char *end_;
};

// The functions: a name followed by "(" calls one of these with its argument.
struct Function
{
    std::string_view name;
    Step (*apply)(Number &argument);
};

constexpr Function functions[] = {
    { "sqrt", square_root },
};

const Function *function_named(std::string_view name)
{
    const auto *found =
            std::find_if(std::begin(functions), std::end(functions),
                         [name](const Function &function) { return function.name == name; });
    return found == std::end(functions) ? nullptr : found;
}

// How tightly an operator binds its operands: the tighter, the sooner it is computed. A
// leading minus binds tighter than a product and looser than a power: -2*3 is (-2)*3,
// -3**2 is -(3**2).
constexpr int sum_binding = 1;
constexpr int product_binding = 2;
constexpr int negation_binding = 3;
constexpr int power_binding = 4;

// Sums and differences bind the loosest: computing every operator that binds at least this
// tightly computes all of them down to the innermost parenthesis.
constexpr int loosest_binding = sum_binding;

// Which way a chain of operators of one binding groups: 10-4-3 is (10-4)-3, 2**3**2 is
// 2**(3**2).
enum class Grouping : std::uint8_t {
    left_to_right,
    right_to_left,
};

struct BinaryOperator
{
    int binding;
    Grouping grouping;
    Step (*apply)(Number &left, const Number &right, Budget &budget);
};

// The binary operators, as a precedence table keyed by their tokens; a token that is no
// binary operator has no row.
std::optional<BinaryOperator> binary_operator(Token token)
{
    switch (token) {
    case Token::plus:
        return BinaryOperator{ sum_binding, Grouping::left_to_right, add };
    case Token::minus:
        return BinaryOperator{ sum_binding, Grouping::left_to_right, subtract };
    case Token::star:
        return BinaryOperator{ product_binding, Grouping::left_to_right, multiply };
    case Token::slash:
        return BinaryOperator{ product_binding, Grouping::left_to_right, divide };
    case Token::double_slash:
        return BinaryOperator{ product_binding, Grouping::left_to_right, floor_divide };
    case Token::double_star:
        return BinaryOperator{ power_binding, Grouping::right_to_left, raise };
    case Token::integer:
    case Token::real:
    case Token::name:
    case Token::open:
    case Token::close:
    case Token::end:
    case Token::invalid:
        break;
    }
    return std::nullopt;
}

// What waits on the reader's stack: an operator for its right operand, a parenthesis for
// its close.
struct Binary
{
    Token token; // its row of the precedence table
};
struct Negation
{
};
struct Group
{
};
struct Call
{
    std::uint8_t function; // its row of functions
};
using Open = std::variant<Binary, Negation, Group, Call>;
// Two bytes an entry: a text of a million parentheses keeps 2 MB of them. On this stack,
// the memory a deep text touches costs more than the computing.
static_assert(sizeof(Open) == 2);

// The values of the operands read and not yet taken by their operators. The four read last
// stay Numbers, ready for an operation, in rooms that the values take in turn: a typical line
// never holds more at once. Those below them, each waiting for its operator, are packed in 9
// bytes (a machine integer's or a real's bits, and its kind) rather than a Number's 24, and a
// GMP integer among them keeps its limbs apart.
class Values
{
public:
    // Room for a new value on top, which becomes the one read last.
    Number &push()
    {
        if (count_ >= room_count)
            pack(room(count_ - room_count));
        ++count_;
        return top();
    }

    Number &top() { return room(count_ - 1); }
    Number take_top() { return std::move(top()); }

    // Operates on the value below the top and the top; the result takes both places.
    template<typename Operation>
    Step combine(Operation operation)
    {
        const Step step = operation(room(count_ - 2), top());
        --count_;
        if (count_ >= room_count)
            unpack(room(count_ - room_count));
        return step;
    }

    // Empties the stack.
    void clear()
    {
        count_ = 0;
        kinds_.clear();
        words_.clear();
        bigs_.clear();
    }

    // Frees its big integers now, and the room of an extraordinarily deep text.
    void release(std::size_t kept_room)
    {
        clear();
        for (Number &room : rooms_) {
            if (std::holds_alternative<mpz_class>(room))
                room = std::int64_t{ 0 };
        }
        if (kinds_.capacity() > kept_room) {
            kinds_ = {};
            words_ = {};
        }
        if (bigs_.capacity() > kept_room)
            bigs_ = {};
    }

private:
    enum class Kind : std::uint8_t { small, big, real };

    static constexpr std::size_t room_count = 4;

    // The room of the value at this position from the bottom, while it is among the last read.
    Number &room(std::size_t position) { return rooms_[position % room_count]; }

    void pack(Number &value)
    {
        std::visit(overloaded{
                           [this](std::int64_t integer) {
                               kinds_.push_back(Kind::small);
                               words_.push_back(static_cast<std::uint64_t>(integer));
                           },
                           [this](mpz_class &integer) {
                               kinds_.push_back(Kind::big);
                               bigs_.push_back(std::move(integer));
                           },
                           [this](double real) {
                               kinds_.push_back(Kind::real);
                               std::uint64_t bits = 0;
                               std::memcpy(&bits, &real, sizeof bits);
                               words_.push_back(bits);
                           },
                   },
                   value);
    }

    void unpack(Number &into)
    {
        const Kind kind = kinds_.back();
        kinds_.pop_back();
        if (kind == Kind::big) {
            into = std::move(bigs_.back());
            bigs_.pop_back();
            return;
        }
        const std::uint64_t bits = words_.back();
        words_.pop_back();
        if (kind == Kind::small) {
            into = static_cast<std::int64_t>(bits);
            return;
        }
        double real = 0;
        std::memcpy(&real, &bits, sizeof real);
        into = real;
    }

    Number rooms_[room_count];
    std::size_t count_ = 0; // values held, packed or not
    std::vector<Kind> kinds_;
    std::vector<std::uint64_t> words_;
    std::vector<mpz_class> bigs_;
};

// Reads one text after another, keeping its stacks' room between them.
class Reader
{
public:
    Outcome read(std::string_view text);

private:
    enum class Expecting { operand, operator_or_end };

    // Stack entries kept from one text to the next.
    static constexpr std::size_t kept_room = 1024;

    [[nodiscard]] bool well_formed_to_the_end();
    // Reads one more lexeme, where the reader stands. Malformed when false.
    [[nodiscard]] bool read_lexeme(const Lexeme &lexeme);

    // After an operand: operator | "(" [sum] ")" | ")" | end. Malformed when false.
    [[nodiscard]] bool operand_follows(const Lexeme &lexeme);
    // Before an operand: ("+" | "-") | "(" | number | name. Malformed when false.
    [[nodiscard]] bool operand_comes(const Lexeme &lexeme);
    // Why the text is malformed where an operand, or an operator, should have been.
    [[nodiscard, gnu::cold, gnu::noinline]] bool no_operand(const Lexeme &lexeme);
    [[nodiscard, gnu::cold, gnu::noinline]] bool no_operator(const Lexeme &lexeme);
    void open_binary(const Lexeme &lexeme);
    // call := primary "(" [sum] ")": the callee is a function, or nothing that can be called.
    void open_call(const Function *function, const Lexeme &open);
    // ")" closes the innermost group or call; malformed when none is open.
    [[nodiscard]] bool close(const Lexeme &lexeme);
    // Computes every operator on top of the stack that binds at least this tightly.
    void reduce(int least_binding);
    // Puts an entry on the stack, counted in opened_. The entry is made in place: an Open made
    // apart and copied in is stored a byte and loaded two, a load that waits for the store
    // (deep brackets took 8 % longer).
    template<typename Entry>
    void keep_open(Entry entry)
    {
        open_.emplace_back(entry);
        ++opened_;
    }

    // The place of a lexeme in the text.
    [[nodiscard]] std::size_t offset_of(std::string_view part) const
    {
        return static_cast<std::size_t>(part.data() - text_.data());
    }
    [[nodiscard]] Fault fault(Reason reason, std::string_view part) const
    {
        return { reason, offset_of(part), part.size() };
    }
    // The result of the operator or the call on top of the stack, computed as the lexeme just
    // read ends its operand. Its failure is told at the lexeme that opened the entry, which is
    // found only then (placed_failure).
    void compute(Step step);
    [[gnu::cold, gnu::noinline]] void fail_at_opener(Reason reason);
    // The first failure met computing, at its place.
    [[nodiscard, gnu::cold, gnu::noinline]] Fault placed_failure();
    [[gnu::cold, gnu::noinline]] void fail(Reason reason, std::string_view part);
    [[nodiscard, gnu::cold, gnu::noinline]] bool malformed(Reason reason, std::string_view part);

    std::string_view text_;
    Scanner scanner_{ {} };
    // The lexeme before this one, a token of end for none: read again, only to tell why a
    // text is malformed.
    [[nodiscard]] Lexeme before(const Lexeme &lexeme) const
    {
        Scanner again(text_);
        Lexeme previous{ Token::end, Reason::nothing_to_compute, text_.substr(0, 0) };
        for (Lexeme read = again.scan();
             read.token != Token::end && read.text.data() < lexeme.text.data(); read = again.scan())
            previous = read;
        return previous;
    }
    Expecting expecting_ = Expecting::operand;
    std::vector<Open> open_;
    // How many entries were ever put on open_: reading the text again, it tells which lexemes
    // put one there (placed_failure).
    std::size_t opened_ = 0;
    // Until the first failure, the value of every operand read and not yet taken by its
    // operator: each binary operator on open_ has its left operand here, and the operand
    // read last is on top. From the first failure on, nothing is computed or pushed, so the
    // values fall out of step with open_ and are not read again.
    Values values_;
    // The first failure met computing; the text is still read to its end, since a
    // malformed text is malformed whatever its computation met.
    std::optional<Fault> failure_;
    // When an operator or a call failed first: the depth of its entry on open_, and where the
    // lexeme that ended its operand ends. Its opener is found again from these only when the
    // failure is told, so that reading keeps no operator's place.
    struct FailedEntry
    {
        std::size_t depth;
        const char *until;
    };
    std::optional<FailedEntry> failed_entry_;
    std::optional<Fault> malformation_;
    Budget budget_;
};

Outcome Reader::read(std::string_view text)
{
    text_ = text;
    scanner_ = Scanner(text);
    expecting_ = Expecting::operand;
    open_.clear();
    values_.clear();
    failure_.reset();
    failed_entry_.reset();
    malformation_.reset();
    budget_ = Budget();

    Outcome outcome = well_formed_to_the_end()
            ? (failure_ ? Outcome(placed_failure()) : Outcome(values_.take_top()))
            : Outcome(*malformation_);

    // Big integers are freed now rather than at the next text, and the room of an
    // extraordinarily deep text is not kept.
    values_.release(kept_room);
    if (open_.capacity() > kept_room)
        open_ = {};
    return outcome;
}

// text := sum end, read as a sequence of operands and what follows each.
bool Reader::well_formed_to_the_end()
{
    for (;;) {
        const Lexeme lexeme = scanner_.scan();
        const bool well_formed = read_lexeme(lexeme);
        if (!well_formed || lexeme.token == Token::end)
            return well_formed;
    }
}

bool Reader::read_lexeme(const Lexeme &lexeme)
{
    return expecting_ == Expecting::operand ? operand_comes(lexeme) : operand_follows(lexeme);
}

bool Reader::operand_comes(const Lexeme &lexeme)
{
    switch (lexeme.token) {
    case Token::plus:
        return true; // the identity
    case Token::minus:
        keep_open(Negation{});
        return true;
    case Token::open:
        keep_open(Group{});
        return true;
    case Token::integer:
        if (!failure_) {
            if (const Step step = integer_literal(lexeme.text, values_.push(), budget_))
                fail(*step, lexeme.text);
        }
        break;
    case Token::real:
        if (!failure_)
            values_.push() = real_literal(lexeme.text);
        break;
    case Token::name:
        if (const Function *function = function_named(lexeme.text);
            function && scanner_.peek() == Token::open) {
            open_call(function, scanner_.scan());
            return true;
        }
        // Any other name is no value; inf and nan are what the text form writes for
        // values that no literal reads.
        fail(lexeme.text == "inf" || lexeme.text == "nan" ? Reason::not_finite
                                                          : Reason::unknown_name,
             lexeme.text);
        break;
    case Token::star:
    case Token::double_star:
    case Token::slash:
    case Token::double_slash:
    case Token::close:
    case Token::end:
    case Token::invalid:
        return no_operand(lexeme);
    }
    expecting_ = Expecting::operator_or_end;
    return true;
}

bool Reader::operand_follows(const Lexeme &lexeme)
{
    switch (lexeme.token) {
    case Token::plus:
    case Token::minus:
    case Token::star:
    case Token::slash:
    case Token::double_slash:
    case Token::double_star:
        open_binary(lexeme);
        return true;
    case Token::open:
        // Only a function's name can be called; calling anything else fails once the
        // callee is computed, before its argument is.
        fail(Reason::call_of_non_function, lexeme.text);
        open_call(nullptr, lexeme);
        return true;
    case Token::close:
        return close(lexeme);
    case Token::end:
        reduce(loosest_binding);
        return open_.empty() || malformed(Reason::unclosed_bracket, lexeme.text);
    case Token::integer:
    case Token::real:
    case Token::name:
    case Token::invalid:
        return no_operator(lexeme);
    }
    return false;
}

bool Reader::no_operand(const Lexeme &lexeme)
{
    const Lexeme previous = before(lexeme);
    const bool after_operator = previous.token == Token::plus || previous.token == Token::minus
            || previous.token == Token::star || previous.token == Token::double_star
            || previous.token == Token::slash || previous.token == Token::double_slash;
    switch (lexeme.token) {
    case Token::star:
    case Token::double_star:
    case Token::slash:
    case Token::double_slash:
        return after_operator ? malformed(Reason::missing_operand, previous.text)
                              : malformed(Reason::missing_left_operand, lexeme.text);
    case Token::close:
        if (previous.token == Token::open)
            return malformed(Reason::empty_brackets, text_.substr(offset_of(previous.text), 2));
        return after_operator ? malformed(Reason::missing_operand, previous.text)
                              : malformed(Reason::unopened_bracket, lexeme.text);
    case Token::end:
        return previous.token == Token::end ? malformed(Reason::nothing_to_compute, lexeme.text)
                                            : malformed(Reason::missing_operand, previous.text);
    case Token::integer:
    case Token::real:
    case Token::name:
    case Token::plus:
    case Token::minus:
    case Token::open:
    case Token::invalid:
        break;
    }
    return malformed(lexeme.invalid_because, lexeme.text);
}

bool Reader::no_operator(const Lexeme &lexeme)
{
    const Lexeme previous = before(lexeme);
    // 1.2.3 reads as the numbers 1.2 and .3, and 1.. as 1. and a lone point.
    const bool number_before = previous.token == Token::integer || previous.token == Token::real;
    if (number_before && lexeme.text.front() == '.')
        return malformed(Reason::extra_point, lexeme.text.substr(0, 1));
    if (lexeme.token == Token::invalid)
        return malformed(lexeme.invalid_because, lexeme.text);
    return malformed(Reason::missing_operator, lexeme.text);
}

// Before an operator waits for its right operand, the operators before it that take their
// operands first are computed: those that bind tighter, and those that bind as tightly when
// its binding groups left to right. Declared inline: since a failure reads the text again
// (placed_failure), the compiler kept it apart otherwise, a call for every operator.
inline void Reader::open_binary(const Lexeme &lexeme)
{
    const BinaryOperator binary = binary_operator(lexeme.token).value();
    reduce(binary.grouping == Grouping::left_to_right ? binary.binding : binary.binding + 1);
    keep_open(Binary{ lexeme.token });
    expecting_ = Expecting::operand;
}

// A call of what is no function has failed already: its argument is only read, as a
// group's is.
void Reader::open_call(const Function *function, const Lexeme &open)
{
    if (scanner_.peek() == Token::close) {
        scanner_.scan();
        fail(Reason::missing_argument, text_.substr(offset_of(open.text), 2));
        expecting_ = Expecting::operator_or_end;
        return;
    }
    if (function)
        keep_open(Call{ static_cast<std::uint8_t>(function - std::begin(functions)) });
    else
        keep_open(Group{});
    expecting_ = Expecting::operand;
}

bool Reader::close(const Lexeme &lexeme)
{
    reduce(loosest_binding);
    // Every operator down to the innermost parenthesis is computed: that parenthesis is on top.
    if (open_.empty())
        return malformed(Reason::unopened_bracket, lexeme.text);
    if (const auto *call = std::get_if<Call>(&open_.back()); call && !failure_)
        compute(functions[call->function].apply(values_.top()));
    open_.pop_back();
    return true;
}

void Reader::reduce(int least_binding)
{
    while (!open_.empty()) {
        const bool reduced = std::visit(
                overloaded{
                        [this, least_binding](Binary open) {
                            const BinaryOperator binary = binary_operator(open.token).value();
                            if (binary.binding < least_binding)
                                return false;
                            if (!failure_) {
                                compute(values_.combine([&](Number &left, const Number &right) {
                                    return binary.apply(left, right, budget_);
                                }));
                            }
                            open_.pop_back();
                            return true;
                        },
                        [this, least_binding](Negation) {
                            if (negation_binding < least_binding)
                                return false;
                            if (!failure_)
                                compute(negate(values_.top()));
                            open_.pop_back();
                            return true;
                        },
                        // Only its close takes a parenthesis off.
                        [](Group) { return false; },
                        [](Call) { return false; },
                },
                Open(open_.back()));
        if (!reduced)
            return;
    }
}

void Reader::compute(Step step)
{
    if (step)
        fail_at_opener(*step);
}

void Reader::fail_at_opener(Reason reason)
{
    failure_ = Fault{ reason, 0, 0 }; // its place found by placed_failure
    failed_entry_ = FailedEntry{ open_.size() - 1, scanner_.read_to() };
}

// An entry's opener is found by reading the text again, computing nothing, up to where its
// failure was met: the last lexeme to put an entry at its depth.
Fault Reader::placed_failure()
{
    if (!failed_entry_)
        return *failure_;
    const FailedEntry entry = *failed_entry_;
    // From the start of the text, and as after a failure: nothing is computed, only the
    // stack is followed.
    scanner_ = Scanner(text_);
    expecting_ = Expecting::operand;
    open_.clear();
    std::string_view opener;
    // The opener's operand lies between it and the lexeme that ended the operand: the opener
    // ends before that one does.
    for (Lexeme lexeme = scanner_.scan(); lexeme.text.data() + lexeme.text.size() < entry.until;
         lexeme = scanner_.scan()) {
        const std::size_t opened = opened_;
        static_cast<void>(read_lexeme(lexeme)); // well formed: the text was read this far
        if (opened_ > opened && open_.size() == entry.depth + 1)
            opener = lexeme.text;
    }
    return fault(failure_->reason, opener);
}

void Reader::fail(Reason reason, std::string_view part)
{
    if (!failure_)
        failure_ = fault(reason, part);
}

bool Reader::malformed(Reason reason, std::string_view part)
{
    malformation_ = fault(reason, part);
    return false;
}

} // namespace

Outcome evaluate(std::string_view expression)
{
    // One reader a thread: its stacks keep their room from one text to the next.
    thread_local Reader reader;
    // The stacks grow with the text's nesting: memory may run out for them, and for nothing
    // else that a program without faults could meet.
    try {
        return reader.read(expression);
    } catch (const std::bad_alloc &) {
    } catch (const std::length_error &) {
    }
    return Fault{ Reason::out_of_memory, 0, expression.size() };
}

} // namespace evaluator

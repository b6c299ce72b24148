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
            return { Token::end, {} };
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
        return take(Token::invalid, 1);
    }

    Token peek() const { return Scanner(*this).scan().token; }

private:
    bool doubled() const { return next_ + 1 < end_ && next_[1] == next_[0]; }

    Lexeme take(Token token, std::size_t length)
    {
        const Lexeme lexeme{ token, std::string_view(next_, length) };
        next_ += length;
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
                return take(Token::invalid, 1);
            real = true;
            end = fraction_end;
        }
        if (end < end_ && *end == 'e') {
            const char *digits_start = end + 1;
            if (digits_start < end_ && (*digits_start == '+' || *digits_start == '-'))
                ++digits_start;
            end = digits_end(digits_start);
            if (end == digits_start)
                return take(Token::invalid, 1);
            real = true;
        }
        const std::size_t length = static_cast<std::size_t>(end - next_);
        if (real)
            return take(Token::real, length);
        // Only a literal of zeros may start with a zero.
        if (length > 1 && *next_ == '0'
            && std::find_if(next_, end, [](char digit) { return digit != '0'; }) != end)
            return take(Token::invalid, 1);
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

    // After an operand: operator | "(" [sum] ")" | ")" | end. Malformed when false.
    [[nodiscard]] bool operand_follows(const Lexeme &lexeme);
    // Before an operand: ("+" | "-") | "(" | number | name. Malformed when false.
    [[nodiscard]] bool operand_comes(const Lexeme &lexeme);
    void open_binary(Token token);
    // call := primary "(" [sum] ")": the callee is a function, or nothing that can be called.
    void open_call(const Function *function);
    // ")" closes the innermost group or call; malformed when none is open.
    [[nodiscard]] bool close();
    // Computes every operator on top of the stack that binds at least this tightly.
    void reduce(int least_binding);

    void compute(Step step);
    void push(Number value);
    void fail(Failure failure);

    Scanner scanner_{ {} };
    Expecting expecting_ = Expecting::operand;
    std::vector<Open> open_;
    // Until the first failure, the value of every operand read and not yet taken by its
    // operator: each binary operator on open_ has its left operand here, and the operand
    // read last is on top. From the first failure on, nothing is computed or pushed, so the
    // values fall out of step with open_ and are not read again.
    std::vector<Number> values_;
    // The first failure met computing; the text is still read to its end, since a
    // malformed text is malformed whatever its computation met.
    std::optional<Failure> failure_;
    Budget budget_;
};

Outcome Reader::read(std::string_view text)
{
    scanner_ = Scanner(text);
    expecting_ = Expecting::operand;
    open_.clear();
    values_.clear();
    failure_.reset();
    budget_ = Budget();

    Outcome outcome = Failure::malformed;
    if (well_formed_to_the_end())
        outcome = failure_ ? Outcome(*failure_) : Outcome(std::move(values_.back()));

    // Big integers are freed now rather than at the next text, and the room of an
    // extraordinarily deep text is not kept.
    values_.clear();
    if (open_.capacity() > kept_room)
        open_ = {};
    if (values_.capacity() > kept_room)
        values_ = {};
    return outcome;
}

// text := sum end, read as a sequence of operands and what follows each.
bool Reader::well_formed_to_the_end()
{
    for (;;) {
        const Lexeme lexeme = scanner_.scan();
        const bool well_formed =
                expecting_ == Expecting::operand ? operand_comes(lexeme) : operand_follows(lexeme);
        if (!well_formed || lexeme.token == Token::end)
            return well_formed;
    }
}

bool Reader::operand_comes(const Lexeme &lexeme)
{
    switch (lexeme.token) {
    case Token::plus:
        return true; // the identity
    case Token::minus:
        open_.emplace_back(Negation{});
        return true;
    case Token::open:
        open_.emplace_back(Group{});
        return true;
    case Token::integer:
        if (!failure_) {
            values_.emplace_back();
            compute(integer_literal(lexeme.text, values_.back(), budget_));
        }
        break;
    case Token::real:
        push(real_literal(lexeme.text));
        break;
    case Token::name:
        if (const Function *function = function_named(lexeme.text);
            function && scanner_.peek() == Token::open) {
            scanner_.scan();
            open_call(function);
            return true;
        }
        // Any other name is no value.
        fail(Failure::other);
        break;
    case Token::star:
    case Token::double_star:
    case Token::slash:
    case Token::double_slash:
    case Token::close:
    case Token::end:
    case Token::invalid:
        return false;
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
        open_binary(lexeme.token);
        return true;
    case Token::open:
        // Only a function's name can be called; calling anything else fails once the
        // callee is computed, before its argument is.
        fail(Failure::other);
        open_call(nullptr);
        return true;
    case Token::close:
        return close();
    case Token::end:
        reduce(loosest_binding);
        return open_.empty();
    case Token::integer:
    case Token::real:
    case Token::name:
    case Token::invalid:
        return false;
    }
    return false;
}

// Before an operator waits for its right operand, the operators before it that take their
// operands first are computed: those that bind tighter, and those that bind as tightly when
// its binding groups left to right.
void Reader::open_binary(Token token)
{
    const BinaryOperator binary = binary_operator(token).value();
    reduce(binary.grouping == Grouping::left_to_right ? binary.binding : binary.binding + 1);
    open_.emplace_back(Binary{ token });
    expecting_ = Expecting::operand;
}

// A call of what is no function has failed already: its argument is only read, as a
// group's is.
void Reader::open_call(const Function *function)
{
    if (scanner_.peek() == Token::close) {
        scanner_.scan();
        fail(Failure::other); // a call without an argument
        expecting_ = Expecting::operator_or_end;
        return;
    }
    if (function)
        open_.emplace_back(Call{ static_cast<std::uint8_t>(function - std::begin(functions)) });
    else
        open_.emplace_back(Group{});
    expecting_ = Expecting::operand;
}

bool Reader::close()
{
    reduce(loosest_binding);
    // Every operator down to the innermost parenthesis is computed: that parenthesis is on top.
    if (open_.empty())
        return false;
    if (const auto *call = std::get_if<Call>(&open_.back()); call && !failure_)
        compute(functions[call->function].apply(values_.back()));
    open_.pop_back();
    return true;
}

void Reader::reduce(int least_binding)
{
    while (!open_.empty()) {
        const bool reduced =
                std::visit(overloaded{
                                   [this, least_binding](Binary open) {
                                       const BinaryOperator binary =
                                               binary_operator(open.token).value();
                                       if (binary.binding < least_binding)
                                           return false;
                                       open_.pop_back();
                                       if (!failure_) {
                                           compute(binary.apply(values_[values_.size() - 2],
                                                                values_.back(), budget_));
                                           values_.pop_back();
                                       }
                                       return true;
                                   },
                                   [this, least_binding](Negation) {
                                       if (negation_binding < least_binding)
                                           return false;
                                       open_.pop_back();
                                       if (!failure_)
                                           compute(negate(values_.back()));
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
        fail(*step);
}

void Reader::push(Number value)
{
    if (!failure_)
        values_.push_back(std::move(value));
}

void Reader::fail(Failure failure)
{
    if (!failure_)
        failure_ = failure;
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
        return Failure::other;
    } catch (const std::length_error &) {
        return Failure::other;
    }
}

} // namespace evaluator

// SPDX-License-Identifier: GPL-3.0-or-later
// Reads one expression per line from standard input and writes, for each, its value's
// text form or its failure: !division-by-zero, !malformed, !other.

#include "evaluator.h"

#include <iostream>
#include <string>
#include <variant>

namespace {

std::string answer(const evaluator::Outcome& outcome)
{
    if (const auto* value = std::get_if<evaluator::Number>(&outcome))
        return evaluator::text_form(*value);
    switch (std::get<evaluator::Failure>(outcome)) {
    case evaluator::Failure::division_by_zero:
        return "!division-by-zero";
    case evaluator::Failure::malformed:
        return "!malformed";
    case evaluator::Failure::other:
        break;
    }
    return "!other";
}

}  // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    std::string line;
    std::string output;
    // Written in large pieces: a write per line would dominate the time of short lines.
    constexpr std::size_t flush_size = 1 << 16;
    // Only "\n" ends a line: any other byte, "\r" included, belongs to the expression.
    while (std::getline(std::cin, line)) {
        output += answer(evaluator::evaluate(line));
        output += '\n';
        if (output.size() >= flush_size) {
            std::cout.write(output.data(), static_cast<std::streamsize>(output.size()));
            output.clear();
        }
    }
    std::cout.write(output.data(), static_cast<std::streamsize>(output.size()));
    std::cout.flush();
    return std::cout ? 0 : 1;
}

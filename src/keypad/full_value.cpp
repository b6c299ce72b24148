// SPDX-License-Identifier: GPL-3.0-or-later
#include "full_value.h"

#include "full_value_number.h"
#include "message.h"

#include <utility>

namespace {

// Wider than this, a glance would be longer than the window is wide.
constexpr std::size_t glance_digits = 40;

} // namespace

FullValue::FullValue(std::shared_ptr<const Number> value) : number_(std::move(value)) { }

QString FullValue::text() const
{
    return QString::fromStdString(evaluator::text_form(number_->value, number_->zero));
}

QString FullValue::glance() const
{
    using evaluator::overloaded;
    return std::visit(overloaded{
                              [this](std::int64_t) { return text(); },
                              [this](double) { return text(); },
                              [this](const mpz_class &integer) {
                                  const evaluator::LeadingDigits leading =
                                          evaluator::leading_digits(integer, glance_digits);
                                  if (leading.count <= glance_digits)
                                      return text();
                                  const QString sign =
                                          sgn(integer) < 0 ? QStringLiteral("-") : QString();
                                  return sign + QString::fromStdString(leading.digits) + u'…'
                                          + u'\n' + digit_count_text(leading.count);
                              },
                      },
                      number_->value);
}

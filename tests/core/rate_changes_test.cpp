// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amortisation.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loan_examples.h"

namespace kestrova {
namespace {

using testing::Example;
using testing::Money;

long long Cents(double v) { return std::llround(v * 100.0); }

// Every kind of input a schedule takes, with one compounding and one frequency.
std::vector<LoanInputs> AllKinds(std::string_view compounding, std::string_view frequency)
{
    std::vector<LoanInputs> out;
    for (int loan : {0, 1})
        for (int days = 0; days < 4; ++days)
            for (int view : {1, 2})
                for (int dates : {0, 1})
                    for (int extra : {0, 1}) {
                        LoanInputs in = Example();
                        if (loan) {
                            in = DefaultLoanInputs();
                            in.Term = Money(50 / 12.0);
                        }
                        in.Compounding = std::string(compounding);
                        in.Frequency = std::string(frequency);
                        in.DaysIndex = days;
                        in.PaymentView = view;
                        in.ShowDates = dates;
                        in.FirstPaymentDate = CalendarDate{2024, 1, 31};
                        if (extra) {
                            in.ExtraPayments[2] = Money(loan ? 1500 : 7000);
                            in.ExtraPayments[4] = Money(loan ? 250.5 : 3000.25);
                            in.ExtraPaymentCount = 2;
                        }
                        out.push_back(in);
                    }
    return out;
}

// Every shown figure of a schedule, in cents, folded into one number.
std::uint64_t Digest(const AmortSchedule& s)
{
    std::uint64_t h = 14695981039346656037ull;
    const auto add = [&h](long long v) {
        for (int b = 0; b < 8; ++b) {
            h ^= static_cast<std::uint64_t>(v >> (8 * b)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    add(s.message);
    add(s.LastRow);
    add(s.GraphPoints);
    add(s.AppliedExtraCount);
    add(Cents(s.Payment));
    add(Cents(s.YearsToFinal));
    add(Cents(s.TotalPaid));
    add(Cents(s.InterestSavings));
    add(std::llround(s.PeriodicRate * 1e8));
    for (int r = 1; r <= s.LastRow; ++r)
        for (int c = 0; c < 8; ++c) {
            const AmortCell& cell = s.AmortRows[r].cells[c];
            if (const double* v = std::get_if<double>(&cell))
                add(Cents(*v));
            else if (const CalendarDate* d = std::get_if<CalendarDate>(&cell))
                add(d->toDayNumber());
            else
                add(-1);
        }
    return h;
}

// Fingerprints of the schedules as they were before rates could change, per compounding and
// frequency over every other kind of input: any shown figure that moves changes one.
TEST(RateChanges, WithoutChangesEveryShownFigureStaysAsBefore)
{
    const std::uint64_t expected[5][6] = {
        {0x1dc6f8469e86da40ull, 0x4bf3c36d35d306d4ull, 0x55321ad03ae46fffull, 0xf30c3cba554cc31aull, 0x6bc506bff9832a75ull, 0x872b0dc1849f835aull},
        {0xe8946720209100a8ull, 0x9ea628a82d6ac37cull, 0xa20c0c5557dcd1a1ull, 0xdb1b4436e2b66d75ull, 0xcbcfbed9a89b89c8ull, 0x782b43f9cb45c199ull},
        {0x7ba307208c8c57c0ull, 0xf825c7563d6e75c8ull, 0x165f7c47970d9b57ull, 0xb9f13428b66bd64bull, 0x7c8a18fe9531c18full, 0xff8c0d6841c7c2aaull},
        {0xb642c72774d206f4ull, 0xa2b936d83afa1950ull, 0xe691362ab67152a7ull, 0x9543e4684ccf7208ull, 0x5e134ffeaa6965a6ull, 0xff1a3ea9ccafd9e0ull},
        {0x3929701bd76a234ull, 0xcd8b3f41b4f6addcull, 0xe662f60ad4cc8ae6ull, 0xfafb0f44fd9b3064ull, 0x3210fe7b2ef2ac61ull, 0x4b6bb9abe33e60cfull},
    };
    for (std::size_t c = 0; c < CompoundingTexts.size(); ++c)
        for (std::size_t f = 0; f < FrequencyTexts.size(); ++f) {
            SCOPED_TRACE(std::string(CompoundingTexts[c]) + "|" + std::string(FrequencyTexts[f]));
            std::uint64_t h = 0;
            for (const LoanInputs& in : AllKinds(CompoundingTexts[c], FrequencyTexts[f])) {
                const AmortSchedule s = CalculateSchedule(in);
                ASSERT_TRUE(s.ok()) << s.message;
                h = h * 31 + Digest(s);
            }
            EXPECT_EQ(h, expected[c][f]) << "0x" << std::hex << h;
        }
}

} // namespace
} // namespace kestrova

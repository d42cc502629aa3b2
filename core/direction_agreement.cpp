// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/direction_agreement.h"

#include "core/number_format.h"

namespace kestrova {

namespace {

std::string List(const std::vector<std::string>& names)
{
    std::string text;
    // The separator goes in front of a name only once the text holds something, so "4" and "26"
    // give "4, 26".
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

DirectionAgreement AgreeingAverages(const AveragesResult& result, int recordCount)
{
    DirectionAgreement agreement;
    const std::string& direction = result.direction;
    const bool up = direction == "Upswing", down = direction == "Downswing", flat = direction == "Sideways";
    // Leaves both lists and the text empty, so an empty text means no direction, while "none"
    // below means a direction that no average shares.
    if (!result.computed || result.message != Message::None || !(up || down || flat))
        return agreement;
    struct Window {
        const char* name;
        int size; // 0 for all values
        double average;
    };
    const Window windows[] = {{"4", 4, result.averageOf4},     {"6", 6, result.averageOf6},
                              {"26", 26, result.averageOf26},  {"52", 52, result.averageOf52},
                              {"104", 104, result.averageOf104}, {"All", 0, result.averageOfAll}};
    // The average of all values over exactly 8, 26, 52 or 104 of them is one already named.
    const bool allIsNamed = recordCount == 8 || recordCount == 26 || recordCount == 52 || recordCount == 104;
    // Compared in cents, as the averages are shown and as the direction compares them.
    const double shownOf2 = RoundAsShown(result.averageOf2, 2);
    for (const Window& window : windows) {
        // With 30 records the windows 4, 6 and 26 take part and 52 and 104 drop out. Size 0 never
        // exceeds the count, so "All" needs its own test.
        if (window.size > recordCount || (window.size == 0 && allIsNamed))
            continue;
        const double other = RoundAsShown(window.average, 2);
        // A longer average that shows the same cents as the 2-value one disagrees with an upswing
        // or a downswing. Testing equality of doubles works here because both sides went through
        // the same rounding.
        const bool agrees = up ? shownOf2 > other : down ? shownOf2 < other : shownOf2 == other;
        (agrees ? agreement.agree : agreement.disagree).push_back(window.name);
    }
    agreement.text = "Agreeing averages: " + (agreement.agree.empty() ? std::string("none") : List(agreement.agree));
    if (!agreement.disagree.empty())
        agreement.text += "; not " + List(agreement.disagree);
    return agreement;
}

} // namespace kestrova

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/direction_agreement.h"

#include "core/number_format.h"

namespace kestrova {

namespace {

std::string List(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

DirectionAgreement AgreeingAverages(const AveragesResult& r, int n)
{
    DirectionAgreement out;
    const bool up = r.direction == "Upswing", down = r.direction == "Downswing", flat = r.direction == "Sideways";
    if (!r.computed || r.message != Message::None || !(up || down || flat))
        return out;
    struct Window {
        const char* name;
        int size; // 0 for all values
        double average;
    };
    const Window windows[] = {{"4", 4, r.A4},    {"6", 6, r.A6},       {"26", 26, r.A26},
                              {"52", 52, r.A52}, {"104", 104, r.A104}, {"All", 0, r.AAll}};
    // The average of all values over exactly 8, 26, 52 or 104 of them is one already named.
    const bool allIsNamed = n == 8 || n == 26 || n == 52 || n == 104;
    for (const Window& w : windows) {
        if (w.size > n || (w.size == 0 && allIsNamed))
            continue;
        // Compared in cents, as the averages are shown and as the direction compares them.
        const double a2 = RoundAsShown(r.A2, 2), other = RoundAsShown(w.average, 2);
        const bool agrees = up ? a2 > other : down ? a2 < other : a2 == other;
        (agrees ? out.agree : out.disagree).push_back(w.name);
    }
    out.text = "Agreeing averages: " + (out.agree.empty() ? std::string("none") : List(out.agree));
    if (!out.disagree.empty())
        out.text += "; not " + List(out.disagree);
    return out;
}

} // namespace kestrova

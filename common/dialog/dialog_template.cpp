/*
 * Converts dialog-unit rectangles to pixels using the platform's rounding, and checks templates
 * for faults. The origin and the size of a rectangle are converted separately and then added, so
 * the right and bottom edges come from a rounded position plus a rounded size. TemplateProblems
 * walks the rows once, tracking ids in a set.
 */
#include "common/dialog/dialog_template.h"

#include <set>

namespace brev {

namespace {

int MulDiv(int value, int numerator, int denominator) {
    // Rounded half away from zero, as the platform's MulDiv does.
    const long long product = static_cast<long long>(value) * numerator;
    // Adding half the denominator before the truncating division rounds the result: 3 units at 13
    // px is 39/8 = 4.875, and (39+4)/8 gives 5. Negative values work the same way: (-39-4)/8 gives
    // -5.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

bool NeedsSize(const ControlTemplate& c) {
    // Auto-sized rows and hidden push buttons may have zero size.
    return !(c.style & kCtlAutoSize) && !(c.style & kCtlHidden && c.kind == ControlKind::PushButton);
}

}  // namespace

int DialogUnitsToPixelsX(int du, const DialogBaseUnits& units) { return MulDiv(du, units.x, 4); }
// With the default y of 13, 10 units is 130/8 = 16.25, which rounds to 16 px.
int DialogUnitsToPixelsY(int du, const DialogBaseUnits& units) { return MulDiv(du, units.y, 8); }

RECT MapDialogRect(const DialogRect& r, const DialogBaseUnits& units) {
    const LONG left = DialogUnitsToPixelsX(r.x, units);
    const LONG top = DialogUnitsToPixelsY(r.y, units);
    // With x = 6, a rect with x = 1 and cx = 1 gives left 2 and width 2, so right is 4.
    return {left, top, left + DialogUnitsToPixelsX(r.cx, units), top + DialogUnitsToPixelsY(r.cy, units)};
}

std::vector<std::string> TemplateProblems(const DialogTemplate& dlg) {
    std::vector<std::string> problems;
    std::set<int> seen;
    const std::string where = "template " + std::to_string(dlg.id) + ": control ";
    for (const ControlTemplate& c : dlg.controls) {
        const std::string name = where + std::to_string(c.id) + " (\"" + c.text + "\")";
        // The set's insert fails on an id it has already seen, so each repeat after the first is
        // reported once.
        if (c.id != 0 && c.id != -1 && !seen.insert(c.id).second) problems.push_back(name + " uses an id twice");
        // Control positions are relative to the dialog, so only the dialog's cx and cy bound them.
        if (c.rect.x < 0 || c.rect.y < 0 || c.rect.x + c.rect.cx > dlg.rect.cx || c.rect.y + c.rect.cy > dlg.rect.cy)
            problems.push_back(name + " reaches outside the dialog");
        if (NeedsSize(c) && (c.rect.cx <= 0 || c.rect.cy <= 0)) problems.push_back(name + " has no size");
    }
    return problems;
}

const ControlTemplate* FindControl(const DialogTemplate& dlg, int id) {
    for (const ControlTemplate& c : dlg.controls)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace brev

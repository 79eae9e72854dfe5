// Where the panel, its notice and a dialog's box go (screen_layout.h).
#include "screen_layout.h"

#include "cvi_shown_text.h"

#include <algorithm>

namespace cvi_layout {

namespace {

// Value columns are padded to this width, so a numeric field keeps its size while its value
// changes; longer values are not cut.
constexpr std::size_t kNumericWidth = 8;
constexpr int kFirstControlRow = 1;  // below the title

// AsShown lays out the faces as drawn now; Widest gives each field the face it has while edited,
// so fit checks do not depend on what is being typed.
enum class Faces { AsShown, Widest };

// The widest face a control can show: a numeric field while it is edited.
std::string widest_face(const cvi_panel::Control& c) {
    // A button's face never changes, so its shown face is already its widest; a field reserves
    // kEditMax + 1 columns, the one extra for the "_" cursor that control_face appends while
    // editing.
    if (c.kind == cvi_panel::Kind::Button) return control_face(c, {});
    return printable(c.label + " [" + std::string(std::max(kNumericWidth, kEditMax + 1), ' ') + "]");
}

// With every face at its widest, a layout that fits goes on fitting
// whatever is typed into a field.
Layout place(const cvi_panel::Panel& p, int cols, const Focus& focus, Faces faces) {
    // Controls flow left to right with two blank columns between them, starting on the row below
    // the title. Example: at cols 40, "[ OK ]" at x 1 moves x to 9; a face 31 wide then gives 9 +
    // 31 >= 40 and goes to the next row.
    Layout out;
    int y = kFirstControlRow, x = 1;
    for (const cvi_panel::Control& c : p.controls) {
        if (c.kind == cvi_panel::Kind::Text) {
            // A text control always starts a row of its own and takes kTextRows rows, however few
            // its wrapped text fills.
            if (x > 1) ++y;
            Placed text{&c, y, 1, wrap(printable(c.label.empty() ? c.text : c.label + ": " + c.text), cols - 2)};
            if (text.rows.size() > kTextRows) text.rows.resize(kTextRows);
            y += kTextRows;
            out.placed.push_back(std::move(text));
            x = 1;
            continue;
        }
        std::string face = faces == Faces::Widest ? widest_face(c) : control_face(c, focus);
        const int w = static_cast<int>(face.size());
        if (x > 1 && x + w >= cols) {
            ++y;
            x = 1;
        }
        // A control alone on its row still wider than the last drawable column (cols - 2) marks
        // the layout as not whole.
        if (x + w > cols - 1) out.whole = false;
        out.placed.push_back({&c, y, x, {std::move(face)}});
        x += w + 2;
    }
    // Step past a partly filled last row, so the separator lies below every control.
    if (x > 1) ++y;
    out.separator = y;
    return out;
}

} // namespace

std::string printable(const std::string& s) {
    std::string_view text(s);
    // A trailing carriage return is dropped; remaining newlines and tabs become spaces, so the
    // result stays on one screen row.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::string out = cvi::shown_text(text);
    std::replace_if(out.begin(), out.end(), [](char ch) { return ch == '\n' || ch == '\t'; }, ' ');
    return out;
}

std::vector<std::string> wrap(std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(1, width));
    std::vector<std::string> out;
    for (;;) {
        const std::size_t newline = text.find('\n');
        std::string_view rest = text.substr(0, newline);
        // Each segment is cut at its last blank within w columns, and that blank is dropped.
        // Example: "ab cd ef" at w 4 gives "ab", "cd", "ef". With no blank, or one only at the
        // start, the cut is a hard one at w.
        while (rest.size() > w) {
            const std::size_t blank = rest.rfind(' ', w);
            const std::size_t cut = blank == std::string_view::npos || blank == 0 ? w : blank;
            out.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut == blank ? cut + 1 : cut);
        }
        // An empty segment still yields a row, so empty text gives one empty line.
        out.emplace_back(rest);
        if (newline == std::string_view::npos) return out;
        text.remove_prefix(newline + 1);
    }
}

std::string control_face(const cvi_panel::Control& c, const Focus& focus) {
    if (c.kind == cvi_panel::Kind::Button) return printable("[ " + c.label + " ]");
    std::string v = (focus.control == &c && focus.editing) ? focus.edit + "_" : std::to_string(c.value);
    if (v.size() < kNumericWidth) v.insert(0, kNumericWidth - v.size(), ' ');
    return printable(c.label + " [" + v + "]");
}

Layout lay_out(const cvi_panel::Panel& p, int cols, const Focus& focus) {
    return place(p, cols, focus, Faces::AsShown);
}

Size needed_size(const cvi_panel::Panel& p, int cols) {
    Layout l = place(p, cols, {}, Faces::Widest);
    // At this width some control does not fit even alone, so widen to the widest face plus the
    // left margin and the free last column, and lay out again.
    if (!l.whole) {
        int widest = 0;
        for (const cvi_panel::Control& c : p.controls)
            if (c.kind != cvi_panel::Kind::Text) widest = std::max(widest, static_cast<int>(widest_face(c).size()));
        cols = widest + 2;
        l = place(p, cols, {}, Faces::Widest);
    }
    return {cols, l.separator + kRowsFromSeparator};
}

bool fits(const cvi_panel::Panel& p, Size terminal) {
    const Layout l = place(p, terminal.cols, {}, Faces::Widest);
    return l.whole && terminal.rows >= l.separator + kRowsFromSeparator;
}

std::vector<Line> notice(const cvi_panel::Panel& p, Size terminal) {
    const Size need = needed_size(p, terminal.cols);
    const std::string first = "terminal too small for the panel:";
    const std::string second = "at least " + std::to_string(need.cols) + "x" + std::to_string(need.rows);
    const std::string whole = first + " " + second;
    // Split after the colon only when the one line is wider than the terminal.
    const std::vector<std::string> lines = static_cast<int>(whole.size()) <= terminal.cols
                                               ? std::vector<std::string>{whole}
                                               : wrap(first + "\n" + second, terminal.cols);
    std::vector<Line> out;
    const int top = std::max(0, (terminal.rows - static_cast<int>(lines.size())) / 2);
    for (const std::string& line : lines) {
        const int left = std::max(0, (terminal.cols - static_cast<int>(line.size())) / 2);
        out.push_back({top + static_cast<int>(out.size()), left, line});
    }
    return out;
}

Box dialog_box(const std::string& title, const std::string& message, int extra, Size terminal) {
    constexpr int kNarrowest = 30;
    // Example: a 50-character message gives 56; on an 80-column terminal it stays 56, on 40 it is
    // clamped to 36, and on 20 the floor of 30 is then cut to 20.
    int width = std::clamp(static_cast<int>(std::max(title.size(), message.size())) + 6, kNarrowest,
                           std::max(kNarrowest, terminal.cols - 4));
    width = std::min(width, terminal.cols);
    std::string shown = cvi::shown_text(message);
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    std::vector<std::string> lines = wrap(shown, width - 4);
    const int max_rows = std::max(1, terminal.rows - 4 - extra);
    if (static_cast<int>(lines.size()) > max_rows) lines.resize(static_cast<std::size_t>(max_rows));
    // The 4 counts the top and bottom frame rows plus the blank rows above and below the message;
    // `extra` holds the caller's own rows.
    const int height = std::min(terminal.rows, static_cast<int>(lines.size()) + extra + 4);
    return {std::max(0, (terminal.rows - height) / 2), std::max(0, (terminal.cols - width) / 2), height, width,
            std::move(lines)};
}

} // namespace cvi_layout

/*
 * Turns a Diagram into the bytes of its file and back. Encoding walks the rows up to last_used_row
 * and appends the trailer with the cursor and the view. Decoding passes one ByteReader through
 * DecodeRows and then DecodeTrailer, which picks up where the rows stopped; a failure in either
 * comes back as a DecodeStatus and empties the diagram. Column 0, the rail, is not in the file and
 * is rebuilt from column 1 after a load.
 */
#include "diagram/diagram_file.h"

#include <algorithm>

namespace diagram {

namespace {

void Append(std::vector<uint8_t>& out, const uint8_t* p, int n) { out.insert(out.end(), p, p + n); }

void EncodeRow(const LadderGrid& g, int row, std::vector<uint8_t>& out) {
    if (g.cell(1, row) == CodeComment) {
        out.push_back(CodeComment);
        for (int k = 0; k < kCommentLines; ++k) Append(out, g.comment(k, row), kCommentLen);
        return;
    }
    for (int c = 1; c < kColumns; ++c) {
        const uint8_t code = g.cell(c, row);
        out.push_back(code);
        if (HasFields(code)) {
            Append(out, g.operand(c, row), kOperandLen);
            Append(out, g.text(c, row), kTextLen);
        }
    }
}

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool get(uint8_t& b) {
        if (pos_ >= bytes_.size()) return false;
        b = bytes_[pos_++];
        return true;
    }
    bool get(uint8_t* dst, size_t n) {
        // Compares with what is left, which cannot go below zero because pos_ never passes the
        // size. On failure nothing is consumed.
        if (bytes_.size() - pos_ < n) return false;
        std::copy_n(bytes_.begin() + pos_, n, dst);
        pos_ += n;
        return true;
    }
    bool at_end_of_file() const { return pos_ == bytes_.size() || bytes_[pos_] == kEndOfFileMark; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

enum class RowEnd { Next, Trailer };

struct RowResult {
    DecodeStatus status = DecodeStatus::Ok;
    RowEnd end = RowEnd::Next;
};

RowResult DecodeRow(ByteReader& in, LadderGrid& g, int row) {
    for (int c = 1; c < kColumns; ++c) {
        uint8_t b;
        if (!in.get(b)) return {DecodeStatus::Truncated};
        // The mark is looked for only where a cell code is due, so a '!' inside an operand, a text
        // or a comment line is plain data.
        if (b == kTrailerMark) {
            // Nothing of this row has been stored yet, so rows row..399 are still blank.
            if (c != 1) return {DecodeStatus::MarkNotInColumn1};
            return {DecodeStatus::Ok, RowEnd::Trailer};
        }
        if (b == CodeComment) {
            // Only a whole row can be a comment; elsewhere FEh would leave half a comment row.
            if (c != 1) return {DecodeStatus::CommentNotInColumn1};
            for (int k = 1; k < kColumns; ++k) g.cell(k, row) = CodeComment;
            for (int k = 0; k < kCommentLines; ++k) {
                if (!in.get(g.comment(k, row), kCommentLen)) return {DecodeStatus::Truncated};
            }
            return {};
        }
        if (HasFields(b)) {
            if (!in.get(g.operand(c, row), kOperandLen) || !in.get(g.text(c, row), kTextLen)) {
                return {DecodeStatus::Truncated};
            }
        } else if (!TraitsOf(b).plain) {
            // The rail codes 'd' and 's' end here too: they belong to column 0, which EncodeRow
            // does not write.
            return {DecodeStatus::BadCode};
        }
        g.cell(c, row) = b;
    }
    return {};
}

// The rows up to the trailer mark; the number of rows read, or the failure.
DecodeStatus DecodeRows(ByteReader& in, LadderGrid& g, int& rows) {
    // rows counts the whole rows read: a mark in place of row 5 leaves it at 5, for rows 0 to 4.
    for (rows = 0; rows < kRows; ++rows) {
        const RowResult r = DecodeRow(in, g, rows);
        if (r.status != DecodeStatus::Ok) return r.status;
        if (r.end == RowEnd::Trailer) return DecodeStatus::Ok;
    }
    uint8_t b;
    if (!in.get(b)) return DecodeStatus::Truncated;
    return b == kTrailerMark ? DecodeStatus::Ok : DecodeStatus::NoMarkAfterRow399;
}

DecodeStatus DecodeTrailer(ByteReader& in, EditState& e) {
    // The mark itself has been read already, which leaves four bytes.
    uint8_t t[kTrailerBytes - 1];
    if (!in.get(t, sizeof t)) return DecodeStatus::Truncated;
    // The view top has its low byte first: 88h 01h gives 136 + 256 = 392, the largest value
    // allowed.
    const int col = t[0], row = t[1], top = t[2] | (t[3] << 8);
    if (top > kMaxViewTop || col < 1 || col > kColumns - 1 || row >= kViewRows) {
        return DecodeStatus::BadTrailer;
    }
    if (!in.at_end_of_file()) return DecodeStatus::BytesAfterTrailer;
    e.cursor_col = col;
    e.cursor_row = row;
    e.view_top = top;
    return DecodeStatus::Ok;
}

}  // namespace

std::vector<uint8_t> EncodeDiagram(const Diagram& d) {
    std::vector<uint8_t> out;
    const int last = std::min(d.edit.last_used_row, kRows - 1);
    // A comment row is the longest kind, 214 bytes against at most 12 + 12 * 10 = 132 for an
    // element row, so the buffer need not grow.
    out.reserve(size_t(last + 1) * kCommentRowBytes + kTrailerBytes);
    for (int row = 0; row <= last; ++row) EncodeRow(d.grid, row, out);
    const auto top = static_cast<uint16_t>(d.edit.view_top);
    const uint8_t trailer[kTrailerBytes] = {kTrailerMark, static_cast<uint8_t>(d.edit.cursor_col),
                                            static_cast<uint8_t>(d.edit.cursor_row),
                                            static_cast<uint8_t>(top & 0xFF),
                                            static_cast<uint8_t>(top >> 8)};
    Append(out, trailer, kTrailerBytes);
    return out;
}

DecodeStatus DecodeDiagram(std::span<const uint8_t> bytes, Diagram& d) {
    NewDiagram(d);
    ByteReader in(bytes);
    int rows = 0;
    DecodeStatus status = DecodeRows(in, d.grid, rows);
    if (status == DecodeStatus::Ok) status = DecodeTrailer(in, d.edit);
    if (status != DecodeStatus::Ok) {
        // Rows decoded before the fault are already in the grid, so it is emptied again.
        NewDiagram(d);
        return status;
    }
    d.edit.last_used_row = std::max(rows - 1, 0);  // a file of the trailer alone: empty
    // The order matters: rail marks are set for rows up to last_used_row, and NumberRungs counts
    // the marks just set.
    RailMarksAfterLoad(d);
    NumberRungs(d.grid);
    d.edit.modified = false;
    return DecodeStatus::Ok;
}

}  // namespace diagram

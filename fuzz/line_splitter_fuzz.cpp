// The line splitter against the model that splits the whole input at once.
// Input: a byte choosing the block size, a byte giving how many chunk sizes
// follow, the chunk sizes, then the bytes to read, handed out in chunks of
// those sizes in turn. No piece may hold a line end or end inside a
// well-formed character, and the pieces of each line must make the model's
// line. The search a word at a time finds each line end where memchr does.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "console/line_splitter.h"
#include "text/word_scan.h"
#include "models.h"

namespace {

// Feeds the splitter the bytes in chunks of the given sizes in turn.
class chunked_input {
public:
    chunked_input(std::string_view bytes, std::vector<std::size_t> chunks, std::size_t block_size)
        : bytes_(bytes), chunks_(std::move(chunks)), buffer_(block_size), splitter_(buffer_) {}

    bool next_line(auto& line) {
        for (;;) {
            const dice_guess::line_piece piece = splitter_.next();
            switch (piece.what) {
                case dice_guess::line_piece::kind::need_bytes: feed(); continue;
                case dice_guess::line_piece::kind::no_line: return false;
                case dice_guess::line_piece::kind::more: line.take(piece.text); continue;
                case dice_guess::line_piece::kind::last:
                case dice_guess::line_piece::kind::cut_short:
                    line.take(piece.text);
                    line.cut_short = piece.what == dice_guess::line_piece::kind::cut_short;
                    return true;
            }
        }
    }

private:
    void feed() {
        if (ended_) std::abort();  // the splitter must not ask for more after the end
        const std::span<char> room = splitter_.room();
        if (room.empty()) std::abort();
        const std::size_t n = std::min({chunks_[next_++ % chunks_.size()], room.size(), bytes_.size() - offset_});
        std::memcpy(room.data(), bytes_.data() + offset_, n);
        offset_ += n;
        ended_ = n == 0;
        splitter_.added(n);
    }

    std::string_view bytes_;
    std::vector<std::size_t> chunks_;
    std::vector<char> buffer_;
    dice_guess::line_splitter splitter_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;
    bool ended_ = false;
};

struct checked_line {
    std::string text;
    std::vector<std::size_t> cuts;  // where each piece but the last ended
    bool cut_short = false;  // ended by the end of input, not a line end
    std::size_t block_size;  // no piece is longer
    explicit checked_line(std::size_t block) : block_size(block) {}
    void take(std::string_view piece) {
        if (piece.find_first_of("\r\n") != std::string_view::npos || piece.size() > block_size) std::abort();
        if (!text.empty() || !cuts.empty()) cuts.push_back(text.size());
        text += piece;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const auto next_byte = [&](std::size_t otherwise) -> std::size_t { return at < size ? data[at++] : otherwise; };
    const std::size_t block_size = 4 + next_byte(63) % 64;
    std::vector<std::size_t> chunks(1 + next_byte(0) % 8);
    for (std::size_t& chunk : chunks) chunk = 1 + next_byte(255);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + at, size - at);

    for (const char b : {'\n', '\r'}) {
        if (dice_guess::word_scan::find_byte(bytes.data(), bytes.size(), b) !=
            std::memchr(bytes.data(), b, bytes.size())) {
            std::abort();
        }
    }
    chunked_input input(bytes, chunks, block_size);
    std::vector<std::string> lines;
    bool last_cut_short = false;
    for (checked_line line(block_size); input.next_line(line); line = checked_line(block_size)) {
        const std::vector<bool> inside_character = dice_guess::model::inside_characters(line.text);
        for (const std::size_t cut : line.cuts) {
            if (inside_character[cut]) std::abort();
        }
        if (last_cut_short) std::abort();  // only the last line can be cut short
        last_cut_short = line.cut_short;
        lines.push_back(line.text);
    }
    checked_line after_end(block_size);
    if (input.next_line(after_end) || !after_end.text.empty()) std::abort();  // the end is for good
    if (lines != dice_guess::model::lines(bytes)) std::abort();
    // The last line is cut short exactly when no line end closes the input.
    if (last_cut_short != (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')) std::abort();
    return 0;
}

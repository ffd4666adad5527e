// The line reader against the model that splits the whole input at once.
// Input: a byte choosing the block size, a byte giving how many chunk sizes
// follow, the chunk sizes, then the bytes to read, handed out in chunks of
// those sizes in turn. No piece may hold a line end or end inside a
// well-formed character, and the pieces of each line must make the model's
// line, with each search for line ends that a platform may choose.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/line_reader.h"
#include "models.h"

namespace {

class chunked_source final : public dice_guess::byte_source {
public:
    chunked_source(std::string_view bytes, std::vector<std::size_t> chunks) : bytes_(bytes), chunks_(std::move(chunks)) {}

    std::size_t read_some(char* buffer, std::size_t capacity) override {
        if (ended_) std::abort();  // the reader must not read on after the end
        std::size_t n = chunks_[next_++ % chunks_.size()];
        n = std::min({n, capacity, bytes_.size() - offset_});
        std::memcpy(buffer, bytes_.data() + offset_, n);
        offset_ += n;
        ended_ = n == 0;
        return n;
    }

private:
    std::string_view bytes_;
    std::vector<std::size_t> chunks_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;
    bool ended_ = false;
};

struct checked_line {
    std::string text;
    std::vector<std::size_t> cuts;  // where each piece but the last ended
    void take(std::string_view piece) {
        if (piece.find_first_of("\r\n") != std::string_view::npos) std::abort();
        if (!text.empty() || !cuts.empty()) cuts.push_back(text.size());
        text += piece;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    const auto next_byte = [&](std::size_t otherwise) -> std::size_t { return at < size ? data[at++] : otherwise; };
    const std::size_t block_size = dice_guess::line_reader::min_block_size + next_byte(63) % 64;
    std::vector<std::size_t> chunks(1 + next_byte(0) % 8);
    for (std::size_t& chunk : chunks) chunk = 1 + next_byte(255);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + at, size - at);

    const std::vector<std::string> expected = dice_guess::model::lines(bytes);
    for (const dice_guess::byte_search find_byte : {dice_guess::c_library_find_byte, dice_guess::word_scan::find_byte}) {
        chunked_source source(bytes, chunks);
        std::vector<char> buffer(block_size);
        dice_guess::line_reader reader(source, buffer, find_byte);
        std::vector<std::string> lines;
        for (checked_line line; reader.next_line(line); line = {}) {
            const std::vector<bool> inside_character = dice_guess::model::inside_characters(line.text);
            for (const std::size_t cut : line.cuts) {
                if (inside_character[cut]) std::abort();
            }
            lines.push_back(line.text);
        }
        checked_line after_end;
        if (reader.next_line(after_end) || !after_end.text.empty()) std::abort();  // the end is for good
        if (lines != expected) std::abort();
    }
    return 0;
}

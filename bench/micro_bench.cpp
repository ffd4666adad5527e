// Micro-benchmarks: the guess reader over a table of representative entries,
// and the line splitter over a 64 MiB block.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "console/line_splitter.h"
#include "game/guess_entry.h"

namespace {

using namespace dice_guess;

// Builds the long inputs below by appending text to itself: repeat("ab", 3) gives "ababab", and
// zero times gives an empty string.
std::string repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// One benchmark case: name becomes the suffix of each registered benchmark's name, and text is the
// entry it reads.
struct entry {
    const char* name;
    std::string text;
};

// Built once, on first call, and kept for the life of the program, so every registered benchmark
// refers to text that outlives it; the two long digit entries differ by a single leading zero.
const std::vector<entry>& entries() {
    static const std::vector<entry> table = {
        {"ascii_digit", "4"},
        {"padded_digit", "  \t4 \t"},
        {"full_width", "\xEF\xBC\x94"},                  // U+FF14
        {"arabic_indic", "\xD9\xA4"},                    // U+0664
        {"devanagari", "\xE0\xA5\xAA"},                  // U+096A
        {"no_break_spaces", "\xC2\xA0" "4\xC2\xA0"},     // U+00A0
        {"ideographic_spaces", "\xE3\x80\x80" "4\xE3\x80\x80"},  // U+3000
        {"underscores", "0_0_4"},
        {"digits_4300", std::string(4299, '0') + "4"},
        {"digits_4301", std::string(4300, '0') + "4"},
        {"devanagari_4300", repeat("\xE0\xA5\xA6", 4299) + "\xE0\xA5\xAA"},
        {"letters", "four"},
        {"ill_formed", std::string(64, '\xFF')},
        {"empty", ""},
    };
    return table;
}

// Times judging the entry against a die showing 4; throughput is iterations times entry length, so
// the empty entry reports no bytes.
void judge(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(judge_guess(text, 4));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void read(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(read_whole_number(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

constexpr std::size_t block_size = 64u << 20;

// Scripted play: short lines, mostly one ASCII digit or an answer.
const std::string& scripted_block() {
    // Made once, on first use. Repeating the lines block_size / lines.size() times keeps whole
    // copies only, so the block may fall short of 64 MiB by less than one copy.
    static const std::string block = [] {
        const std::string lines = "4\nyes\n  6\t\nYes\n12\nyes\n-3\nyes\n\nyes\n\xD9\xA3\nno\n";
        return repeat(lines, block_size / lines.size());
    }();
    return block;
}

// Text heavy with other scripts: runs of three-byte digits and Unicode spaces.
const std::string& unicode_block() {
    static const std::string block = [] {
        const std::string line = "\xE3\x80\x80" + repeat("\xE0\xA5\xA9\xEF\xBC\x93\xD9\xA3", 20) + "\xC2\xA0\n";
        return repeat(line, block_size / line.size());
    }();
    return block;
}

// The block is handed to the splitter in reads of 64 KiB, as standard input
// gives it.
void line_splitter_over(benchmark::State& state, const std::string& block) {
    for (auto _ : state) {
        // Static, so the 64 KiB buffer is neither on the stack nor allocated per iteration; each
        // iteration still starts a fresh splitter over it.
        static char buffer[64 * 1024];
        line_splitter splitter(buffer);
        std::size_t offset = 0;
        std::size_t bytes = 0;
        std::size_t lines = 0;
        for (line_piece piece; (piece = splitter.next()).what != line_piece::kind::no_line;) {
            if (piece.what == line_piece::kind::need_bytes) {
                const std::span<char> room = splitter.room();
                // Copies no more than the splitter has room for, 64 KiB, or what remains; once the
                // block is used up, n is 0, and added(0) tells the splitter that input has ended.
                const std::size_t n = std::min({room.size(), std::size_t{64 * 1024}, block.size() - offset});
                std::memcpy(room.data(), block.data() + offset, n);
                offset += n;
                splitter.added(n);
            }
            bytes += piece.text.size();
            // Counts only lines closed by a line end; a final line cut short by the end of input
            // is left out.
            lines += piece.what == line_piece::kind::last;
        }
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}

// Runs during static initialization, before main, registering two benchmarks per table entry and
// then the two splitter runs.
const bool registered = [] {
    for (const entry& e : entries()) {
        benchmark::RegisterBenchmark((std::string("judge_guess/") + e.name).c_str(), judge, e.text);
        benchmark::RegisterBenchmark((std::string("read_whole_number/") + e.name).c_str(), read, e.text);
    }
    // Reported in milliseconds, since each iteration reads the whole 64 MiB block.
    benchmark::RegisterBenchmark("line_splitter/scripted_64MiB", line_splitter_over, scripted_block())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("line_splitter/unicode_64MiB", line_splitter_over, unicode_block())
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

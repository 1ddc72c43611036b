// Stands in for libFuzzer in the ordinary test run: feeds a target every file of the folders given, whole, cut short
// and with single bytes changed.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak, so that a target without an initializer still links; the address is then null, which main
// tests before calling.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void Feed(const std::vector<uint8_t>& bytes) {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

void Replay(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> seed(std::istreambuf_iterator<char>(file), {});
    Feed(seed);

    constexpr int Variations = 50;
    // Default-seeded for each file, so a run repeats the same variations and a failure can be
    // reproduced.
    std::minstd_rand random;
    // An empty file is fed once as it is; the variations would take a remainder by zero.
    for (int i = 0; i < Variations && !seed.empty(); ++i) {
        // Keeps 0 to size - 1 bytes, so the cut is always shorter than the file.
        Feed({seed.begin(), seed.begin() + random() % seed.size()});
        std::vector<uint8_t> damaged = seed;
        damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        Feed(damaged);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    int seeds = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::is_directory(argv[i])) continue;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            Replay(entry.path());
            ++seeds;
        }
    }
    std::printf("Replayed %d seeds.\n", seeds);
    // Fails when no file was fed, so that an empty or mistyped folder does not pass as a success.
    return seeds > 0 ? 0 : 1;
}

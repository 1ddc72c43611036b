/*
 * Times the copy, add and multiply entries of the vector function table against memcpy on the same
 * arrays, at 4096 floats (16 KiB) and 1,048,576 floats (4 MiB).
 */
#include "base/VectorTable.h"
#include "support/Benchmark.h"

#include <cstring>

namespace kestrin {

TEST(Vectors, AgainstMemcpy) {
    for (const int count : {4096, 1 << 20}) {
        std::vector<float> source(count, 1), target(count, 1);
        const auto report = [&](const std::string& name, const std::function<void()>& work) {
            PrintRatio(name + " " + std::to_string(count) + " floats / memcpy", 1.5, work, [&] {
                std::memcpy(target.data(), source.data(), count * sizeof(float));
                KeepAlive(target);
            });
        };
        report("Copying", [&] { IPPFunctions.ippsCopy_32f(source.data(), target.data(), count); });
        report("Adding", [&] { IPPFunctions.ippsAdd_32f_I(source.data(), target.data(), count); });
        // The source is all ones, so repeated multiplying in place leaves the target's values as
        // they are.
        report("Multiplying", [&] { IPPFunctions.ippsMul_32f_I(source.data(), target.data(), count); });
    }
}

} // namespace kestrin

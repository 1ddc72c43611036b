#pragma once

// Running the programs by others that our results are checked against.

#include "base/Files.h"
#include "support/Test.h"

#include <cstdio>
#include <cstring>

namespace kestrin {

/// A file name as a word of a shell command.
inline std::string Quoted(TStringView fileName) {
    return "'" + ToUTF8(ReplaceAll(fileName, u"\\", u"/")) + "'";
}

/// What the command writes. The test fails unless it succeeds.
inline std::string OutputOf(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    char block[4096];
    while (const size_t count = std::fread(block, 1, sizeof block, pipe)) output.append(block, count);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

inline std::vector<float> FloatsFrom(const std::string& command) {
    const std::string bytes = OutputOf(command);
    std::vector<float> values(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), values.size() * sizeof(float), reinterpret_cast<char*>(values.data()));
    return values;
}

} // namespace kestrin

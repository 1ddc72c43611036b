#pragma once

#include "base/Files.h"
#include "hosting/bridge/Pipes.h"
#include "support/Test.h"

namespace kestrin {

/// Both ends of one pipe, opened under a fresh name as the two processes would.
template <class TReader, class TWriter>
struct TPipePair {
    TReader Reader;
    TWriter Writer;

    template <class... TReaderArguments>
    explicit TPipePair(int64_t messageSize, int32_t count = 16, TReaderArguments... reader) : Reader(reader...) {
        const TString name = NewGUIDString();
        EXPECT_TRUE(Writer.Open(name, messageSize, count));
        EXPECT_TRUE(Reader.Open(name, messageSize, count));
    }
};

using TMultiPair = TPipePair<TMultiMessageReader, TMultiMessageWriter>;

} // namespace kestrin

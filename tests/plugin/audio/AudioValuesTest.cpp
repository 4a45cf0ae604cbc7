/*
 * Pins down the stored bytes of audio stream lists and audio chunks, and the scaling of integer
 * samples to floats. The two storage tests write an object to a byte stream, compare the bytes,
 * and read the same stream back into an object that already holds something else. That shows both
 * the layout and what reading does to the old content.
 */
#include "plugin/audio/CAudioChunk.h"
#include "plugin/audio/CAudioStreamInfos.h"
#include "plugin/audio/FloatSamples.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/Matchers.h"
#include "tests/support/MemoryBlocks.h"

namespace zel2 {
namespace {

using common::CAudioInfo;
using common::CAudioStreamInfos;
using testing::ElementsAre;

TEST(AudioStreamInfos, AreStoredInOrderAndReplaceWhatAListHeld) {
    const auto infos = createObject<CAudioStreamInfos>();
    infos->add(createObject<CAudioInfo>(3, "de", "x"));
    infos->add(createObject<CAudioInfo>());
    CByteVectorStream stream;
    infos->serialize(&stream);
    // Numbers take four bytes, lowest first: the count 2, then for the first entry the index 3 and
    // two strings, each behind its length. The default entry has index 0 and a length of -1 for
    // both strings, which sets them apart from empty ones.
    EXPECT_THAT(stream.bytes, ElementsAre(2, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 'd', 'e', 1, 0, 0, 0, 'x', 0, 0, 0, 0,
                                          255, 255, 255, 255, 255, 255, 255, 255));

    const auto copy = createObject<CAudioStreamInfos>();
    // Had reading appended to the list, the count below would be 3.
    copy->add(createObject<CAudioInfo>(9, "fr", ""));
    ASSERT_TRUE(copy->deserialize(&stream));
    ASSERT_EQ(copy->getCount(), 2);
    EXPECT_EQ(copy->getAt(0)->getStreamIndex(), 3);
    EXPECT_EQ(copy->getAt(0)->getLanguage().toStdString(), "de");
    EXPECT_EQ(copy->getAt(0)->getExtraText().toStdString(), "x");
    EXPECT_THROW(copy->getAt(2), CInvalidArgError);
    EXPECT_THROW(copy->getAt(-1), CInvalidArgError);

    // These bytes are a count of -1, which is refused by the return value and not by an exception.
    CByteVectorStream negativeCount({255, 255, 255, 255});
    EXPECT_FALSE(copy->deserialize(&negativeCount));
}

TEST(AudioChunk, IsStoredAsTimeAndBlockAndReadIntoItsSharedBlock) {
    CByteVectorStream stream;
    createObject<audio::CAudioChunk>(2.0, blockOf("ab"))->serialize(&stream);
    EXPECT_THAT(stream.bytes, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0x40, 2, 0, 0, 0, 'a', 'b'));

    // Six bytes long at first. The chunk reads into this very block, so the block itself ends up
    // holding the two bytes "ab".
    const P<IMemoryBlock> block = blockOf("longer");
    const auto chunk = createObject<audio::CAudioChunk>(0.0, block);
    ASSERT_TRUE(chunk->deserialize(&stream));
    EXPECT_EQ(chunk->getTimestamp(), 2.0);
    EXPECT_EQ(chunk->getSize(), 2);
    EXPECT_EQ(contentOf(block), "ab");
    EXPECT_THROW(createObject<audio::CAudioChunk>(0.0, nullptr), CInvalidArgError);
}

TEST(FloatSamples, SpanMinusOneToOneAtEveryWidth) {
    const auto toFloats = [](int width, const std::vector<uint8_t>& bytes) {
        const auto block = samplerateconverter::convertSamplesToFloat(newDefaultMemoryManager().get(), width,
                                                                      bytes.data(), static_cast<int>(bytes.size()));
        const auto* first = static_cast<const float*>(block->getConstData());
        return std::vector(first, first + block->getSize() / sizeof(float));
    };
    // One-byte samples are unsigned with their zero at 128, so 255 becomes (255 - 128) / 128.
    EXPECT_THAT(toFloats(1, {0, 128, 255}), ElementsAre(-1.0f, 0.0f, 127 / 128.0f));
    // The bytes 0, 0x80 are -32768, or -1. The odd byte 7 at the end is no whole sample and is
    // dropped.
    EXPECT_THAT(toFloats(2, {0, 0x80, 1, 0, 7}), ElementsAre(-1.0f, 0x1p-15f));
    EXPECT_THAT(toFloats(3, {0, 0, 0x80, 1, 0, 0}), ElementsAre(-1.0f, 0x1p-23f));
    EXPECT_THAT(toFloats(4, {0, 0, 0, 0x80, 1, 0, 0, 0}), ElementsAre(-1.0f, 0x1p-31f));
    EXPECT_THROW(toFloats(0, {1}), CInvalidArgError);
}

} // namespace
} // namespace zel2

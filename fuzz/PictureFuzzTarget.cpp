// Feeds arbitrary bytes to one picture decoder (chosen when the target is
// built, PICTURE_FUZZ_FILE names a file of its kind). Whatever the bytes,
// the decoder returns a picture or a reason, never both and never neither,
// and a picture stays within the side limit.

#include "platform/PictureFiles.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pennaro;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const DecodedPicture got = DecodePictureFile(QStringLiteral(PICTURE_FUZZ_FILE), bytes);
    if (got.ok() == !got.error.isEmpty())
        std::abort();
    if (got.ok() && (got.image.width() > kMaxPictureSide || got.image.height() > kMaxPictureSide))
        std::abort();
    return 0;
}

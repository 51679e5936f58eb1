// SPDX-License-Identifier: GPL-3.0-or-later
// The cause picker on any error output, cut into chunks of any size: it never fails,
// the cause is one line within its bounds, and how the text was cut changes nothing.
#include "engine/ffmpeg/cause_picker.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const qsizetype chunk = 1 + input.byte() % 64;
    const QStringList paths{QStringLiteral("/in/clip.wav"), QStringLiteral("/out/clip_encoded.tarnwhistle-part.mp3")};
    const QByteArrayView text = input.all();

    CausePicker whole;
    CausePicker cut;
    feed_whole_and_cut(whole, cut, text, chunk);

    const QString cause = whole.cause(paths);
    FUZZ_CHECK(cause == cut.cause(paths));
    FUZZ_CHECK(whole.system_error() == cut.system_error());
    FUZZ_CHECK(!cause.contains(QLatin1Char('\n')) && !cause.contains(QLatin1Char('\r')));
    FUZZ_CHECK(cause.size() <= (CausePicker::longest_line + 1) * CausePicker::kept_lines);
    FUZZ_CHECK(whole.system_error() == CausePicker::SystemError::none || !cause.isEmpty());
    return 0;
}

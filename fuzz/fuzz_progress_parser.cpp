// SPDX-License-Identifier: GPL-3.0-or-later
// The progress parser on any error output, cut into chunks of any size: it never
// fails, its figures stay consistent, and how the text was cut changes nothing.
#include "engine/ffmpeg/progress_parser.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const qsizetype chunk = 1 + input.byte() % 64;
    const QByteArrayView text = input.all();

    ProgressParser whole;
    ProgressParser cut;
    feed_whole_and_cut(whole, cut, text, chunk);

    FUZZ_CHECK(whole.duration_ms() == cut.duration_ms());
    FUZZ_CHECK(whole.reported_ms() == cut.reported_ms());
    FUZZ_CHECK(whole.duration_ms() == -1 || whole.duration_ms() > 0);
    FUZZ_CHECK(whole.reported_ms() >= -1);
    FUZZ_CHECK(whole.position_ms() >= 0);
    FUZZ_CHECK(whole.duration_ms() < 0 || whole.position_ms() <= whole.duration_ms());
    FUZZ_CHECK(ProgressParser::parse_clock(text) >= -1);
    return 0;
}

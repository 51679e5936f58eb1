// SPDX-License-Identifier: GPL-3.0-or-later
// FFmpeg's argument list for any settings and paths: it never fails, the paths are
// single elements in their places, and the output name is the input's stem.
#include "engine/job/encoding_job.h"
#include "fuzz_input.h"

// Spends the fuzzer's bytes in a fixed order: a flag byte, seven texts, then a field for each of
// the five low flag bits that is set. The job goes through build_command(), then its input and
// format through output_path_for(). A check that does not hold aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t flags = input.byte();
    EncodingJob job;
    job.input_file = input.text();
    job.output_file = input.text();
    job.format = input.text();
    job.audio_codec = input.text();
    job.audio_bitrate = input.text();
    job.sample_rate = input.text();
    job.bit_depth = input.text();
    if (flags & 1)
        job.video_codec = input.text();
    if (flags & 2)
        job.video_bitrate = input.text();
    // The signed byte gives -8192 to 8128 in steps of 64, so zero and negative sizes are tried
    // too.
    if (flags & 4)
        job.video_width = int(int8_t(input.byte())) * 64;
    if (flags & 8)
        job.video_height = int(int8_t(input.byte())) * 64;
    if (flags & 16)
        job.video_fps = input.text();
    job.audio_only = flags & 32;

    const QStringList args = build_command(job);
    // Comes first, as the at() calls below need these elements to exist.
    FUZZ_CHECK(args.size() >= 8);
    FUZZ_CHECK(args.at(0) == QLatin1String("ffmpeg") && args.at(1) == QLatin1String("-i"));
    FUZZ_CHECK(args.at(2) == job.input_file && args.at(3) == QLatin1String("-y"));
    FUZZ_CHECK(args.last() == job.output_file);
    FUZZ_CHECK(args.count(QStringLiteral("-c:a")) >= 1);

    const std::optional<QString> folder = (flags & 64) ? std::optional<QString>(input.text()) : std::nullopt;
    const QString output = output_path_for(job.input_file, folder, job.format);
    FUZZ_CHECK(output.endsWith(QStringLiteral("_encoded.") + job.format));
    return 0;
}

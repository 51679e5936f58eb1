// SPDX-License-Identifier: GPL-3.0-or-later
// The unfinished name of any output path: it never fails, is told apart by its name,
// lies in the output's own folder and keeps the output's extension last.
#include "engine/output_files.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString output = input.text();
    const QString unfinished = unfinished_path(output);
    FUZZ_CHECK(unfinished != output);
    FUZZ_CHECK(is_unfinished_name(unfinished));
    FUZZ_CHECK(unfinished.size() == output.size() + qsizetype(qstrlen(".tarnwhistle-part")));
    qsizetype slash = output.lastIndexOf(QLatin1Char('/'));
#if defined(Q_OS_WIN)
    slash = qMax(slash, output.lastIndexOf(QLatin1Char('\\')));
#endif
    FUZZ_CHECK(unfinished.left(slash + 1) == output.left(slash + 1));
    const qsizetype dot = output.lastIndexOf(QLatin1Char('.'));
    if (dot > slash + 1)
        FUZZ_CHECK(unfinished.endsWith(output.mid(dot)));
    // A name without the marker is never taken for an unfinished file.
    FUZZ_CHECK(!is_unfinished_name(output) || output.mid(slash + 1).contains(QLatin1String(".tarnwhistle-part")));
    return 0;
}

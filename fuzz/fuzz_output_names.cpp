// SPDX-License-Identifier: GPL-3.0-or-later
// The unfinished name of any output path: it never fails, is told apart by its name,
// lies in the output's own folder, keeps the output's extension last and stays within
// the file system's name limit where the output's name leaves room for the marker.
#include "engine/files/name_limit.h"
#include "engine/files/output_files.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString output = input.text();
    const QString unfinished = unfinished_path(output);
    FUZZ_CHECK(unfinished != output);
    FUZZ_CHECK(is_unfinished_name(unfinished));
    qsizetype slash = output.lastIndexOf(QLatin1Char('/'));
#if defined(Q_OS_WIN)
    slash = qMax(slash, output.lastIndexOf(QLatin1Char('\\')));
#endif
    // The marker added where the name leaves room for it within the usual limit; else
    // the name is cut to the limit (or to the marker, the mark of the whole name and the
    // extension, where even those do not fit).
    const qsizetype marker = qsizetype(qstrlen(".tarnwhistle-part"));
    const qsizetype dot_at = output.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot_at > slash + 1 ? output.mid(dot_at) : QString();
    if (name_length(output.mid(slash + 1)) + marker <= default_name_limit)
        FUZZ_CHECK(unfinished.size() == output.size() + marker);
    else
        FUZZ_CHECK(name_length(unfinished.mid(slash + 1))
                   <= qMax<qsizetype>(default_name_limit, marker + 9 + name_length(extension)));
    FUZZ_CHECK(unfinished.left(slash + 1) == output.left(slash + 1));
    const qsizetype dot = output.lastIndexOf(QLatin1Char('.'));
    if (dot > slash + 1)
        FUZZ_CHECK(unfinished.endsWith(output.mid(dot)));
    // A name without the marker is never taken for an unfinished file.
    FUZZ_CHECK(!is_unfinished_name(output) || output.mid(slash + 1).contains(QLatin1String(".tarnwhistle-part")));
    return 0;
}

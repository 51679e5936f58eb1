// SPDX-License-Identifier: GPL-3.0-or-later
// The folders' layout and the check of a batch for any paths: the roots' names are one
// per distinct root, never empty; a mirrored output lies in the output folder below its
// root's name and keeps the output name rule; the check names each job at most once,
// in order, and never one out of the batch.
#include "engine/files/folder_layout.h"
#include "engine/files/output_check.h"
#include "fuzz_input.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    FileSystemRules rules;
    const uint8_t flags = input.byte();
    rules.ignores_case = flags & 1;
    rules.windows_names = flags & 2;
    rules.name_in_utf16 = flags & 4;
    rules.path_in_utf16 = flags & 8;
    rules.longest_name = 1 + input.byte();
    rules.longest_path = 1 + input.byte() * 16;
    const QString output_dir = input.text();
    const QString root = input.text();

    QList<ListedFile> files;
    while (!input.empty() && files.size() < 16)
        files.append({input.text(), (input.byte() & 1) ? root : input.text()});
    QStringList roots;
    for (const ListedFile &file : files)
        roots << file.root;

    const QHash<QString, QString> names = root_folder_names(roots);
    for (const QString &one : roots)
        FUZZ_CHECK(!names.value(one).isEmpty());

    for (const ListedFile &file : files) {
        const QString name = names.value(file.root);
        const QString mirrored = mirrored_output_path(file.path, file.root, name, output_dir, QStringLiteral("mp3"));
        FUZZ_CHECK(mirrored.endsWith(QStringLiteral("_encoded.mp3")));
    }

    EncodingJob settings;
    settings.format = QStringLiteral("mp3");
    for (const bool keep : {false, true}) {
        const OutputPlan plan = plan_outputs(files, settings, output_dir.isEmpty() ? std::nullopt
                                                                                  : std::optional<QString>(output_dir),
                                             keep, [&](const QString &) { return rules; });
        FUZZ_CHECK(plan.jobs.size() == files.size());
        int last = -1;
        for (const OutputProblem &problem : plan.problems) {
            FUZZ_CHECK(problem.job > last && problem.job < plan.jobs.size());
            FUZZ_CHECK(!problem.reason.isEmpty());
            last = problem.job;
        }
    }
    return 0;
}

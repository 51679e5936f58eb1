// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/probe/result_check.h"

#include "engine/probe/media_probe.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

QString seconds_text(qint64 ms)
{
    QLocale locale;
    // Without this, many locales would write 3723400 ms with a thousands separator, as 3,723.4
    // instead of 3723.4.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(ms) / 1000.0, 'f', 1);
}

} // namespace

qint64 ResultCheck::tolerance_ms(qint64 input_duration_ms)
{
    // One second plus one percent of the input: an hour allows 37000 ms. An unknown length (-1)
    // counts as 0 and gives 1000.
    return 1000 + qMax<qint64>(0, input_duration_ms) / 100;
}

ResultVerdict ResultCheck::judge(const ProbeResult &output, qint64 input_duration_ms)
{
    switch (output.kind) {
    case ProbeResult::Kind::unknown:
        return {ResultVerdict::Kind::unchecked, output.reason};
    case ProbeResult::Kind::not_media:
    case ProbeResult::Kind::incomplete:
    case ProbeResult::Kind::not_regular_file:
        return {ResultVerdict::Kind::incomplete, output.reason};
    case ProbeResult::Kind::media:
        break;
    }
    // Too long is as wrong as too short. For an input of 100000 ms the tolerance is 2000, so 98000
    // passes and 97999 does not. If either length is unknown, or the input's is 0, the streams
    // alone decide.
    if (output.duration_ms >= 0 && input_duration_ms > 0
        && qAbs(output.duration_ms - input_duration_ms) > tolerance_ms(input_duration_ms)) {
        return {ResultVerdict::Kind::incomplete,
                QCoreApplication::translate("EncodingThread", "%1 s long, its input %2 s")
                    .arg(seconds_text(output.duration_ms), seconds_text(input_duration_ms))};
    }
    return {ResultVerdict::Kind::sound, QString()};
}

ResultVerdict ResultCheck::check(const QString &file, qint64 input_duration_ms, const std::function<bool()> &stop)
{
    // A run ended by stop comes back unknown with no reason, so the verdict is unchecked with an
    // empty detail.
    return judge(probe_and_wait(file, stop), input_duration_ms);
}

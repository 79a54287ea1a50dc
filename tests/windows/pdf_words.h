#pragma once

// Reads back a printed PDF: each page's size and its words with their places,
// as pdftotext -bbox finds them.
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace kestrane::testing {

// A word of a PDF page and where it sits, in points from the top left.
struct pdf_word {
    double x_min = 0.0;
    double y_min = 0.0;
    double x_max = 0.0;
    QString text;
};

struct pdf_page {
    double width = 0.0;
    double height = 0.0;
    QList<pdf_word> words;
};

// Every page of a PDF with its words, as pdftotext -bbox finds them.
inline QList<pdf_page> words_of(const QString& file) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox", file, "-"});
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0) {
        return {};
    }
    static const QRegularExpression item(
        "<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"[-\\d.]+\">([^<]*)</word>");
    QList<pdf_page> pages;
    for (const QRegularExpressionMatch& match :
         item.globalMatch(QString::fromUtf8(pdftotext.readAllStandardOutput()))) {
        if (match.hasCaptured(1)) {
            pages.append({match.captured(1).toDouble(), match.captured(2).toDouble(), {}});
        } else if (!pages.isEmpty()) {
            pages.back().words.append({match.captured(3).toDouble(), match.captured(4).toDouble(),
                                       match.captured(5).toDouble(), match.captured(6)});
        }
    }
    return pages;
}

}  // namespace kestrane::testing

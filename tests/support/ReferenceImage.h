#pragma once

// Rendered pages checked against reference pictures made from our own
// output once it was checked by eye. With UPDATE_REFERENCES=1 in the
// environment the picture is written as the new reference instead.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

// Page page (from 1) of a PDF file as a grey picture at dpi, drawn by
// pdftoppm (poppler-utils); null when it could not be drawn.
inline QImage pdfPageInGrey(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {"-gray", "-png", "-r", QString::number(dpi), "-f", QString::number(page), "-l",
                    QString::number(page), "-singlefile", pdf, dir.filePath("pagina")});
    if (!pdftoppm.waitForFinished() || pdftoppm.exitCode() != 0)
        return {};
    return QImage(dir.filePath("pagina.png")).convertToFormat(QImage::Format_Grayscale8);
}

// Empty when picture matches the reference referenceDir/name: a pixel
// differs when its grey differs by more than 32, and at most 0.5 % may.
// Otherwise what is wrong; the picture is then kept beside the reference
// with ".actual.png" added, to be looked at.
inline QString compareWithReference(const QImage &picture, const QString &referenceDir, const QString &name)
{
    const QString path = referenceDir + u'/' + name;
    if (qEnvironmentVariableIntValue("UPDATE_REFERENCES") == 1) {
        QDir().mkpath(referenceDir);
        return picture.save(path) ? QString() : QStringLiteral("cannot write ") + path;
    }
    if (picture.isNull())
        return QStringLiteral("nothing was drawn");
    const QImage reference = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    const auto keep = [&](const QString &problem) {
        picture.save(path + QStringLiteral(".actual.png"));
        return problem;
    };
    if (reference.isNull())
        return keep(QStringLiteral("no reference ") + path + QStringLiteral(" (UPDATE_REFERENCES=1 writes it)"));
    if (reference.size() != picture.size())
        return keep(QStringLiteral("size %1x%2, reference %3x%4")
                        .arg(picture.width()).arg(picture.height()).arg(reference.width()).arg(reference.height()));
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    qint64 differing = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *a = grey.constScanLine(y);
        const uchar *b = reference.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            differing += std::abs(int(a[x]) - int(b[x])) > 32;
    }
    const qint64 allowed = qint64(grey.width()) * grey.height() / 200;
    if (differing > allowed)
        return keep(QStringLiteral("%1 pixels differ, at most %2 may").arg(differing).arg(allowed));
    QFile::remove(path + QStringLiteral(".actual.png"));
    return {};
}

// SPDX-License-Identifier: MIT
// Scales the program's icon to the sizes of the hicolor icon theme at build time, so only the
// 256-pixel original is kept in the repository.
//
//   fudemaru-icon-sizes ICON.png HICOLOR_DIR NAME SIZE...
//
// writes HICOLOR_DIR/<SIZE>x<SIZE>/apps/NAME.png for every SIZE (pixels, 1 to the original's).

#include <QDir>
#include <QImage>
#include <QString>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QTextStream err(stderr);
    if (argc < 5) {
        err << "usage: fudemaru-icon-sizes ICON.png HICOLOR_DIR NAME SIZE...\n";
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull() || icon.width() != icon.height()) {
        err << "fudemaru-icon-sizes: " << argv[1] << " is not a square picture\n";
        return 1;
    }
    const QString theme = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool number = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || size < 1 || size > icon.width()) {
            err << "fudemaru-icon-sizes: no size " << argv[i] << "\n";
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(size);
        const QString file = folder + QStringLiteral("/") + name + QStringLiteral(".png");
        // Smooth scaling averages every source pixel, so the seal's thin ring does not vanish.
        const QImage scaled = size == icon.width() ? icon
                                                   : icon.scaled(size, size, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation);
        if (!QDir().mkpath(folder) || !scaled.save(file, "PNG")) {
            err << "fudemaru-icon-sizes: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}

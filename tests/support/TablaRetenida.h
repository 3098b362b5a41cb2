#pragma once

// A table that another process holds open through the dBase layer (the test
// helper dbase_hold, whose path the test target defines as DBASE_HOLD) for as
// long as this object lives.

#include <QProcess>
#include <QString>

class TablaRetenida
{
public:
    // modo: "shared", "exclusive", or "two" (two objects, the first closed again).
    TablaRetenida(const QString &carpeta, const QString &tabla, const char *modo)
    {
        m_proceso.start(QStringLiteral(DBASE_HOLD), {carpeta, tabla, QString::fromLatin1(modo)});
        if (!m_proceso.waitForStarted(30000))
            return;
        while (!m_proceso.canReadLine())
            if (!m_proceso.waitForReadyRead(30000))
                return;
        m_retenida = m_proceso.readLine() == "held\n";
    }

    ~TablaRetenida()
    {
        m_proceso.closeWriteChannel();
        m_proceso.waitForFinished(30000);
    }

    TablaRetenida(const TablaRetenida &) = delete;
    TablaRetenida &operator=(const TablaRetenida &) = delete;

    // Whether the helper said it holds the table; if not, why.
    bool retenida() const { return m_retenida; }
    std::string error() { return m_proceso.readAllStandardError().toStdString(); }

private:
    QProcess m_proceso;
    bool m_retenida = false;
};

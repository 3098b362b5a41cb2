/*
 * Plays back scripted answers in place of the user. The constructor sorts the file's lines into
 * one queue per kind, and the three hooks installed by ResponderDesdeArchivo pass each question to
 * Respuestas, where siguiente logs it and takes the next answer of its kind. A used answer is
 * gone, so questions of one kind must come in the order of the file, while the kinds do not affect
 * each other.
 */
#include "platform/RespuestasArchivo.h"

#include "platform/DialogoArchivo.h"
#include "platform/EjecutorDialogo.h"
#include "platform/Mensaje.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

namespace {

class Respuestas
{
public:
    explicit Respuestas(const QString &archivo) : m_registro(archivo + QStringLiteral(".log"))
    {
        QFile respuestas(archivo);
        if (respuestas.open(QIODevice::ReadOnly))
            for (const QString &linea : QString::fromUtf8(respuestas.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
                const QString limpia = linea.trimmed();
                const qsizetype espacio = limpia.indexOf(u' ');
                // The first word picks the queue and the rest is the answer. For a lone "archivo"
                // espacio is -1, left(-1) gives the whole word, and an empty answer is queued.
                m_colas[limpia.left(espacio)].push_back(espacio < 0 ? QString() : limpia.mid(espacio + 1).trimmed());
            }
        m_registro.open(QIODevice::WriteOnly | QIODevice::Append);
    }

    int mensaje(const ShownMessage &m)
    {
        const std::optional<QString> respuesta = siguiente(QStringLiteral("mensaje"), m.text);
        return respuesta ? respuesta->toInt() : IDCANCEL;
    }

    QString archivo(const FileDialogRequest &pedido)
    {
        return siguiente(QStringLiteral("archivo"), pedido.caption).value_or(QString());
    }

    int dialogo(QDialog &d)
    {
        const std::optional<QString> respuesta = siguiente(QStringLiteral("dialogo"), d.objectName());
        const QStringList partes = respuesta.value_or(QString()).split(u' ', Qt::SkipEmptyParts);
        // The answer has already left the queue here, so one meant for another dialog is used up,
        // not kept for later.
        if (partes.size() != 2 || partes[0] != d.objectName()) {
            anotar(QStringLiteral("dialogo sin respuesta: ") + d.objectName());
            return QDialog::Rejected;
        }
        // Shown before the click, so that isVisible() below tells whether the button closed it.
        d.show();
        auto *boton = d.findChild<QAbstractButton *>(partes[1]);
        if (boton)
            boton->click();
        else
            anotar(QStringLiteral("dialogo sin boton: ") + partes[1]);
        // A dialog its button did not close would wait for ever.
        if (d.isVisible())
            d.reject();
        return d.result();
    }

private:
    std::optional<QString> siguiente(const QString &clase, const QString &pregunta)
    {
        QString linea = pregunta;
        // Line breaks become blanks to keep each log entry on one line.
        linea.replace(u'\r', u' ').replace(u'\n', u' ');
        std::deque<QString> &cola = m_colas[clase];
        if (cola.empty()) {
            anotar(clase + QStringLiteral(" sin respuesta: ") + linea);
            return std::nullopt;
        }
        anotar(clase + QStringLiteral(": ") + linea);
        QString respuesta = cola.front();
        cola.pop_front();
        return respuesta;
    }

    void anotar(const QString &linea)
    {
        m_registro.write(linea.toUtf8() + '\n');
        // Flushed each time so that the notes made so far survive an abrupt end of the program.
        m_registro.flush();
    }

    QHash<QString, std::deque<QString>> m_colas;
    QFile m_registro;
};

} // namespace

bool ResponderDesdeArchivo()
{
    const QString archivo = qEnvironmentVariable("ZENTOS_RESPUESTAS");
    if (archivo.isEmpty())
        return false;
    // Lives as long as the program: the hooks answer until it ends.
    static std::unique_ptr<Respuestas> respuestas;
    // Assigned before the hooks are set, since they reach the object through this static pointer.
    respuestas = std::make_unique<Respuestas>(archivo);
    setMessagePresenter([](const ShownMessage &m) { return respuestas->mensaje(m); });
    setFileDialogPresenter([](const FileDialogRequest &pedido) { return respuestas->archivo(pedido); });
    setEjecutorDialogo([](QDialog &d) { return respuestas->dialogo(d); });
    return true;
}

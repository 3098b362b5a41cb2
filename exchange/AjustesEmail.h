#pragma once

// The e-mail settings and texts as the e-mail dialog edits them, read from
// and written back into ConfigEmail, and the hand-over file the outside mail
// program reads.

#include "core/Registros.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct AjustesEmail
{
    QString textoProfes;
    QString textoAdmin;
    QString asuntoProfes;
    QString asuntoAdmin;
    QString emailAdmin;
    QString emailCentro;
    QString smtp;
    QString usuario;
    QString clave;
    QString puerto;
    bool entregaProgramaCorreo = false;
    bool autenticacionSegura = false;
};

// A field without its terminator is read to the end of its place only.
AjustesEmail LeerAjustesEmail(const ConfiguracionEmail &config);

// Each text cut to its place: 99 characters for the short fields, 79 for the
// password, 8 for the port and 1589 for the body texts, so the password never
// reaches the port or the flags.
void GuardarAjustesEmail(const AjustesEmail &ajustes, ConfiguracionEmail &config);

// The whole number the port text begins with; 0 when it begins with no digit
// or the number is out of reach.
int PuertoSmtp(const QString &texto);

// One section of the hand-over file: "[nombre]" and key=value lines, each
// ended by CR LF, as the ini writer would put them at the end of the file.
QByteArray SeccionEntrega(QByteArrayView nombre, const std::vector<std::pair<QByteArray, QByteArray>> &valores);

// The hand-over file's [CONFIG] section of a send: the account, the subject
// under claveAsunto and the body's first 20 lines under prefijoTexto0 to 19,
// the missing ones empty. The file is made anew, readable by its owner only.
// False when it cannot be written.
bool EscribirConfigEntrega(const QString &ruta, const AjustesEmail &ajustes, QByteArrayView claveAsunto,
                           const QString &asunto, QByteArrayView prefijoTexto, const QStringList &lineas);

// Appends sections to the hand-over file in one write; false when it fails.
bool AnadirSeccionesEntrega(const QString &ruta, const QByteArray &secciones);

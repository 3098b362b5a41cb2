/*
 * Turns the texts of live windows, and the pairs of key and text written in source code, into the
 * bytes of a language file. SeccionDeVentana reads a window, ReunirMensajes scans source bytes
 * with regular expressions and adds what it finds to the caller's map, and TextoArchivoIdioma
 * writes sections in the order given, passing each value through ValorArchivoIdioma. Names, keys
 * and values are held as cp1252 bytes, while QString serves for reading the widgets and for
 * matching.
 */
#include "shell/GeneradorIdioma.h"

#include "shell/Traduccion.h"

#include "platform/Cp1252.h"

#include <QObject>
#include <QRegularExpression>
#include <QWidget>

namespace {

// Gives -1 for a character that is no hex digit, which ends the \x loop in literal; 'b' and 'B'
// both give 11.
int valorHex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of the body of one C string literal, its escapes resolved.
QByteArray literal(QByteArrayView cuerpo)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < cuerpo.size(); ++i) {
        const char c = cuerpo[i];
        // A backslash at the very end has nothing to escape and is kept as it is, so the read of
        // cuerpo[++i] below stays inside the body.
        if (c != '\\' || i + 1 == cuerpo.size()) {
            bytes += c;
            continue;
        }
        const char e = cuerpo[++i];
        switch (e) {
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 'x': {
            // As the compiler reads it: every hex digit that follows.
            int valor = 0;
            // In \xF3n the loop takes F and 3, 15 * 16 + 3 = 243, and stops at n.
            while (i + 1 < cuerpo.size() && valorHex(cuerpo[i + 1]) >= 0)
                valor = valor * 16 + valorHex(cuerpo[++i]);
            bytes += char(valor & 0xFF);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                int valor = e - '0';
                // At most three octal digits count, the first being already in valor: \101 goes 1,
                // 8, 65, which is 'A'.
                for (int n = 1; n < 3 && i + 1 < cuerpo.size() && cuerpo[i + 1] >= '0' && cuerpo[i + 1] <= '7'; ++n)
                    valor = valor * 8 + (cuerpo[++i] - '0');
                bytes += char(valor & 0xFF);
            } else {
                bytes += e; // \" \\ \' \?
            }
        }
    }
    return bytes;
}

// True when the literal at inicio follows another literal and a comma: an
// item of a list of texts, not a key.
bool sigueALiteral(const QString &texto, qsizetype inicio)
{
    // Walks back from the opening quote over blanks, one comma and blanks again. For the second
    // text of {"SUno", "SDos"} it ends on a quote and gives true; for the first it meets the brace
    // and gives false.
    qsizetype i = inicio - 1;
    while (i >= 0 && texto[i].isSpace())
        --i;
    if (i < 0 || texto[i] != u',')
        return false;
    --i;
    while (i >= 0 && texto[i].isSpace())
        --i;
    return i >= 0 && texto[i] == u'"';
}

} // namespace

SeccionArchivoIdioma SeccionDeVentana(QWidget &ventana)
{
    SeccionArchivoIdioma seccion{toCp1252(SeccionIdioma(ventana.objectName())), {}};
    // The caption goes in even when it is empty, unlike the texts of the components below.
    seccion.textos.emplace_back(toCp1252(ventana.objectName()), toCp1252(ventana.windowTitle()));
    // A component without design text (the recent-files items, filled at run
    // time) gets no key: an empty value would blank it on every activation.
    for (const TextoTraducible &t : TextoTraducible::DeVentana(ventana)) {
        if (!t.texto().isEmpty())
            seccion.textos.emplace_back(toCp1252(t.componente()->objectName()), toCp1252(t.texto()));
    }
    return seccion;
}

void ReunirMensajes(QByteArrayView fuente, std::map<QByteArray, QByteArray> &mensajes, QStringList &conflictos)
{
    // Group 1 is the key, group 2 the whole run of adjacent literals after the comma. A capital or
    // digit must follow the S, so "Salir" is no key. A backslash is matched together with the
    // character after it, so \" does not end a literal.
    static const QRegularExpression par(
        QStringLiteral(R"re("(S[A-Z0-9][A-Za-z0-9_]*)"\s*,\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+))re"));
    static const QRegularExpression trozo(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));

    // Latin-1 keeps each byte as one character, so the bytes come back as written.
    const QString texto = QString::fromLatin1(fuente);
    for (auto m = par.globalMatch(texto); m.hasNext();) {
        const QRegularExpressionMatch encontrado = m.next();
        if (sigueALiteral(texto, encontrado.capturedStart()))
            continue;
        QByteArray valor;
        // Each literal is resolved before it is joined, so a hex escape at the end of one cannot
        // take in the first letters of the next.
        for (auto t = trozo.globalMatch(encontrado.capturedView(2)); t.hasNext();)
            valor += literal(t.next().capturedView(1).toLatin1());
        const QByteArray clave = encontrado.captured(1).toLatin1();
        // try_emplace leaves a text already stored untouched, so the first one met wins; the same
        // text again is no conflict.
        const auto [sitio, nueva] = mensajes.try_emplace(clave, valor);
        if (!nueva && sitio->second != valor)
            conflictos << QString::fromLatin1(clave);
    }
}

QByteArray TextoArchivoIdioma(const std::vector<SeccionArchivoIdioma> &secciones)
{
    QByteArray archivo;
    for (const SeccionArchivoIdioma &seccion : secciones) {
        if (!archivo.isEmpty())
            archivo += "\r\n";
        archivo += '[' + seccion.nombre + "]\r\n";
        for (const auto &[clave, valor] : seccion.textos)
            archivo += clave + '=' + ValorArchivoIdioma(valor) + "\r\n";
    }
    return archivo;
}

QByteArray ValorArchivoIdioma(QByteArray valor)
{
    // Carriage returns go first, so that a CR LF pair ends as one backslash and "n". The test for
    // empty has to come before front() and back(), which need at least one byte.
    valor.replace("\r", "");
    valor.replace("\n", "\\n");
    if (valor.isEmpty())
        return valor;
    const char primero = valor.front();
    const char ultimo = valor.back();
    const bool blancos = primero == ' ' || primero == '\t' || ultimo == ' ' || ultimo == '\t';
    // A single quote mark alone is not enclosed text, hence the size of at least 2.
    const bool comillas = valor.size() >= 2 && (primero == '"' || primero == '\'') && ultimo == primero;
    return blancos || comillas ? '"' + valor + '"' : valor;
}

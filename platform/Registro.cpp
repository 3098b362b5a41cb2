/*
 * Answers key and value lookups by scanning the sections of m_archivo in order, with KeyExists and
 * ReadString sharing one loose name match so that they agree on which keys exist.
 */
#include "platform/Registro.h"

#include "platform/Cp1252Case.h"
#include "platform/Paths.h"

namespace {

QByteArrayView sinBarraInicial(QByteArrayView clave)
{
    while (clave.startsWith('\\'))
        clave = clave.sliced(1);
    return clave;
}

bool mismaClave(QByteArrayView a, QByteArrayView b)
{
    // Trimming comes first, since a blank ahead of a backslash would keep it from being stripped.
    a = sinBarraInicial(a.trimmed());
    b = sinBarraInicial(b.trimmed());
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (toUpperCp1252(a[i]) != toUpperCp1252(b[i]))
            return false;
    return true;
}

} // namespace

RegistroMaquina::RegistroMaquina(const QString &archivo)
    : m_archivo(archivo)
{
}

QString RegistroMaquina::RutaRegistroMaquina()
{
    return windowsRoot() + QStringLiteral("/HKEY_LOCAL_MACHINE.ini");
}

bool RegistroMaquina::KeyExists(QByteArrayView clave) const
{
    for (const QByteArray &seccion : m_archivo.sectionNames())
        if (mismaClave(seccion, clave))
            return true;
    return false;
}

std::optional<QByteArray> RegistroMaquina::ReadString(QByteArrayView clave, QByteArrayView valor) const
{
    for (const QByteArray &seccion : m_archivo.sectionNames()) {
        if (!mismaClave(seccion, clave))
            continue;
        // A line with an empty name never answers, even for an empty valor.
        for (const auto &[nombre, texto] : m_archivo.sectionLines(seccion))
            if (mismaClave(nombre, valor) && !nombre.isEmpty())
                return texto;
        // The first matching section decides; a later one with the same name is not searched.
        return std::nullopt;
    }
    return std::nullopt;
}

#pragma once

#include "platform/IniFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The machine-wide part of the Windows registry, read only. Each key is a
// section of an ini file under windowsRoot(), named by its path below the
// root ("SOFTWARE\Nolta17"), and each string value a line of it. The file is
// read once, when the object is made; a missing or unreadable file holds no
// key.
class RegistroMaquina
{
public:
    explicit RegistroMaquina(const QString &archivo = RutaRegistroMaquina());

    // windowsRoot()/HKEY_LOCAL_MACHINE.ini.
    static QString RutaRegistroMaquina();

    // Key paths are found without regard to case, with or without a leading
    // backslash.
    bool KeyExists(QByteArrayView clave) const;
    // The value, or nothing when the key or the value is missing.
    std::optional<QByteArray> ReadString(QByteArrayView clave, QByteArrayView valor) const;

private:
    IniFile m_archivo;
};

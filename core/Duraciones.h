#pragma once

// The hour texts of a class line: NHORAS ("3", "1\xBD") and the session
// lists SESI and SESICON ("2.1\xBD", "(2.2).1"). Lengths are in half-hours;
// 0xBD is the cp1252 one-half sign.

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr char Medio = '\xBD';

// Half-hours of an hour text: "1\xBD" is 3, "12" is 24, " 2 " is 4. Only the
// first three characters count; the text is read up to the first character
// that is not a digit or a final one-half, so "2x" is 4 and "\xBD" "1" is 0.
int DuracionEnMedias(std::string_view texto);

// Element n (from 0) of a session list: '(', ')' and '.' come back as
// themselves, a length as its half-hours; past the end, 0.
std::uint8_t ElementoSesiones(std::string_view texto, int n);

// The elements of a session list in order, each as ElementoSesiones gives
// it, read in one pass.
class LectorSesiones
{
public:
    explicit LectorSesiones(std::string_view texto)
        : m_texto(texto)
    {
    }
    bool fin() const { return m_i >= m_texto.size(); }
    // The next element; only before the end.
    std::uint8_t siguiente();

private:
    std::string_view m_texto;
    std::size_t m_i = 0;
};

// The half-hours of the lengths of a session list, up to its end or to a
// length of 0.
int SumaSesiones(std::string_view texto);

// An element that is a session length, not a separator nor the end.
inline bool EsLongitudSesion(std::uint8_t e)
{
    return e != 0 && e != '.' && e != '(' && e != ')';
}

// A zero-terminated text field of a record, without its terminator.
template <std::size_t N>
std::string_view TextoCampo(const char (&campo)[N])
{
    std::size_t n = 0;
    while (n < N && campo[n] != '\0')
        ++n;
    return {campo, n};
}

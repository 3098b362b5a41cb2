#pragma once

// Upper case of Windows-1252 bytes as a Spanish Windows machine gives it, the
// same on every machine whatever its locale. 'ß' (0xDF), 'µ' (0xB5) and '÷'
// (0xF7) have no upper case of their own and stay.
constexpr char toUpperCp1252(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return static_cast<char>(b - 0x10);
    case 0xFF: // ÿ
        return static_cast<char>(0x9F);
    default:
        return c;
    }
}

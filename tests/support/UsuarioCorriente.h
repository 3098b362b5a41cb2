#pragma once

// File permissions as an ordinary user meets them: the superuser is bound
// by none, so it takes the identity of "nobody" for the scope. Files and
// folders the scope needs must be open to others.

#include <gtest/gtest.h>

#include <unistd.h>

class ComoUsuarioCorriente
{
public:
    ComoUsuarioCorriente()
    {
        // The group first: with the superuser's group kept, the group bits
        // of root's files would still let the scope write.
        if (geteuid() == 0 && setegid(65534) == 0) {
            m_cambiado = seteuid(65534) == 0;
            if (!m_cambiado) {
                EXPECT_EQ(setegid(0), 0);
            }
        }
    }
    ~ComoUsuarioCorriente()
    {
        if (m_cambiado) {
            EXPECT_EQ(seteuid(0), 0);
            EXPECT_EQ(setegid(0), 0);
        }
    }
    ComoUsuarioCorriente(const ComoUsuarioCorriente &) = delete;
    ComoUsuarioCorriente &operator=(const ComoUsuarioCorriente &) = delete;

private:
    bool m_cambiado = false;
};

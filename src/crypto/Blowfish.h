#pragma once

#include <cstddef>
#include <cstdint>

// The Blowfish block cipher (64-bit blocks, 16 rounds). Words are big-endian when read from or
// written to bytes. The bcrypt key schedule is built from BlowfishExpandKey.
struct TBlowfishState
{
    uint32_t m_p[18];
    uint32_t m_s[4][256];
};

// The cipher's initial state: the P-array and S-boxes taken from the digits of pi.
void BlowfishInitState(TBlowfishState &state);

// The key bytes taken cyclically as 18 big-endian words; keyLength must be at least 1.
void BlowfishKeyWords(const uint8_t *key, size_t keyLength, uint32_t keyWords[18]);

// XORs the P-array with keyWords, then refills the P-array and the S-boxes, in that order, by
// encrypting a running 64-bit block that starts at zero. With saltWords (four words) the block is
// first XORed with the salt's halves in turn; a null salt gives the plain Blowfish key schedule.
void BlowfishExpandKey(TBlowfishState &state, const uint32_t keyWords[18], const uint32_t *saltWords);

// The plain key schedule from the initial state; keyLength 1..72.
void BlowfishSetKey(TBlowfishState &state, const uint8_t *key, size_t keyLength);

// Encrypts length bytes (a multiple of 8) block by block; input and output may be the same buffer.
void BlowfishEncryptECB(const TBlowfishState &state, const uint8_t *input, uint8_t *output, size_t length);

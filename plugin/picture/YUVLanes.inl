// The arithmetic of the vector forms of the YUV conversion, for any width of register. It is included once by each
// form, inside its namespace, after it has defined:
//   ZEL2_LANES_TARGET, the target of its instructions, and ZEL2_LANES, that and always inline;
//   kRunWidth, the pixels of a row that one run takes, and Words and SignedWords, registers of 16-bit lanes;
//   multiplyHigh, pixelsOf, loadChroma and storePixels<kStreams>.
// The lanes wrap: the halves of a sum in 16.16 fixed point are kept in Words, and only the test for a carry reads
// them as signed.

struct Fixed {
    Words whole;
    Words fraction;
};

ZEL2_LANES Words load(const uint8_t* bytes) {
    Words words;
    std::memcpy(&words, bytes, sizeof words);
    return words;
}

ZEL2_LANES Fixed multiply(Words samples, int16_t factor) {
    const Words scaled = samples << (16 - kFractionBits);
    const Words factors = Words{} + static_cast<uint16_t>(factor);
    return {multiplyHigh(scaled, factors), scaled * factors};
}

// Fractions carry when a > 0xFFFF - b. Signed lanes compare faster, so both sides have their top bit flipped; a
// lane that carries compares as -1.
ZEL2_LANES Words wholeOfSum(Fixed a, Fixed b) {
    const SignedWords minusCarry =
        (SignedWords)(a.fraction ^ uint16_t{0x8000}) > (SignedWords)(b.fraction ^ uint16_t{0x7FFF});
    return a.whole + b.whole - (Words)minusCarry;
}

ZEL2_LANES Fixed add(Fixed a, Fixed b) {
    return {wholeOfSum(a, b), a.fraction + b.fraction};
}

ZEL2_LANES Words evenBytesMinus(Words bytes, int16_t offset) {
    return (bytes & uint16_t{0xFF}) - static_cast<uint16_t>(offset);
}

ZEL2_LANES Words oddBytesMinus(Words bytes, int16_t offset) {
    return (bytes >> 8) - static_cast<uint16_t>(offset);
}

// What the chroma of a run's blocks adds to each colour.
struct ChromaTerms {
    Fixed blue, green, red;
};

ZEL2_LANES ChromaTerms termsOf(Words pairs, const Factors& factors) {
    const Words u = evenBytesMinus(pairs, kChromaOffset);
    const Words v = oddBytesMinus(pairs, kChromaOffset);
    return {multiply(u, factors.uToBlue), add(multiply(u, factors.uToGreen), multiply(v, factors.vToGreen)),
            multiply(v, factors.vToRed)};
}

template <bool kStreams>
ZEL2_LANES void convertRun(const uint8_t* luma, const ChromaTerms& chroma, const Factors& factors, uint32_t* output) {
    const Words samples = load(luma);
    const Fixed even = multiply(evenBytesMinus(samples, factors.lumaOffset), factors.luma);
    const Fixed odd = multiply(oddBytesMinus(samples, factors.lumaOffset), factors.luma);
    storePixels<kStreams>(output, pixelsOf(wholeOfSum(even, chroma.blue), wholeOfSum(odd, chroma.blue)),
                          pixelsOf(wholeOfSum(even, chroma.green), wholeOfSum(odd, chroma.green)),
                          pixelsOf(wholeOfSum(even, chroma.red), wholeOfSum(odd, chroma.red)));
}

// Converts whole runs of the two rows from pixel `from` on, and answers where they end.
template <bool kStreams>
ZEL2_LANES_TARGET int convertRuns(const RowPair& rows, const Factors& factors, int from) {
    int x = from;
    for (; x + kRunWidth <= rows.width; x += kRunWidth) {
        const ChromaTerms terms = termsOf(loadChroma(rows, x / 2 * rows.chromaStep), factors);
        convertRun<kStreams>(rows.luma[0] + x, terms, factors, rows.output[0] + x);
        convertRun<kStreams>(rows.luma[1] + x, terms, factors, rows.output[1] + x);
    }
    return x;
}

#include <tinyxml.h>

#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
}

// Throws the long name of the decoder that the XML text's root element names.
extern "C" __declspec(dllexport) void throwDecoderName(const char* xml) {
    TiXmlDocument document;
    document.Parse(xml);
    throw std::runtime_error(avcodec_find_decoder_by_name(document.RootElement()->Value())->long_name);
}

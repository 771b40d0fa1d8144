// The picture decoder and the screenshot writer, from Debian's stb headers, compiled here with the rest
// of the engine rather than taken from its prebuilt library: so the sanitizers check them and the fuzz
// targets see their coverage.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

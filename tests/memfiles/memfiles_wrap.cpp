// The C library's stream calls as a program linked with ld --wrap sees them: served files are
// answered from memory (memfiles.h), everything else by the C library itself.
#include <cstdio>

#include "memfiles.h"

extern "C" {

FILE* __real_fopen(const char* name, const char* mode);
size_t __real_fread(void* buffer, size_t size, size_t count, FILE* stream);
int __real_fseek(FILE* stream, long offset, int whence);
int __real_fputc(int c, FILE* stream);
int __real_ferror(FILE* stream);
int __real_fclose(FILE* stream);

FILE* __wrap_fopen(const char* name, const char* mode) {
    return memfiles::serves(name) ? memfiles::open(name, mode) : __real_fopen(name, mode);
}

size_t __wrap_fread(void* buffer, size_t size, size_t count, FILE* stream) {
    return memfiles::owns(stream) ? memfiles::read(buffer, size, count, stream)
                                  : __real_fread(buffer, size, count, stream);
}

int __wrap_fseek(FILE* stream, long offset, int whence) {
    return memfiles::owns(stream) ? memfiles::seek(stream, offset, whence)
                                  : __real_fseek(stream, offset, whence);
}

int __wrap_fputc(int c, FILE* stream) {
    return memfiles::owns(stream) ? memfiles::put(c, stream) : __real_fputc(c, stream);
}

int __wrap_ferror(FILE* stream) {
    return memfiles::owns(stream) ? memfiles::error(stream) : __real_ferror(stream);
}

int __wrap_fclose(FILE* stream) {
    return memfiles::owns(stream) ? memfiles::close(stream) : __real_fclose(stream);
}

} // extern "C"

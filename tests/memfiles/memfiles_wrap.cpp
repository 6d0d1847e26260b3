// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The stream calls on the game's data files as a program linked with ld --wrap sees them: the
// machine layer's opens (dos::fopenRead, dos::fopenNew) of a served name, and every call on a
// stream opened so, are answered from memory (memfiles.h); everything else by the machine layer
// and the C library themselves.
#include <cstdio>

#include "memfiles.h"

extern "C" {

FILE* __real__ZN3dos9fopenReadEPKc(const char* name);
FILE* __real__ZN3dos8fopenNewEPKc(const char* name);
size_t __real_fread(void* buffer, size_t size, size_t count, FILE* stream);
int __real_fseek(FILE* stream, long offset, int whence);
int __real_fputc(int c, FILE* stream);
int __real_ferror(FILE* stream);
int __real_fclose(FILE* stream);

// dos::fopenRead: "rb", only for a regular file.
FILE* __wrap__ZN3dos9fopenReadEPKc(const char* name) {
    return memfiles::serves(name) ? memfiles::open(name, "rb") : __real__ZN3dos9fopenReadEPKc(name);
}

// dos::fopenNew: "wb" for a name that does not exist, so never for a served one.
FILE* __wrap__ZN3dos8fopenNewEPKc(const char* name) {
    return memfiles::serves(name) ? memfiles::open(name, "wbx") : __real__ZN3dos8fopenNewEPKc(name);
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

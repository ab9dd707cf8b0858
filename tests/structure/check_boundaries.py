#!/usr/bin/env python3
"""Engine code reaches the machine only through platform/. Every object file of the engine's
libraries is read with `nm -u`: a call of the operating system (files, environment, clocks,
processes, libraries loaded at run time, the terminal) or of SDL, FFmpeg, Dear ImGui,
FreeType or fontconfig fails the check unless ALLOWED below lets that source file make it.
Whatever the spelling in the source (a macro, an alias, a using-declaration), the symbol the
compiler left is what counts. Usage: check_boundaries.py BUILD_DIR SOURCE_DIR"""
import fnmatch
import pathlib
import re
import subprocess
import sys

# Symbol families, by what they reach.
FAMILIES = {
    "os": re.compile(
        r"^(f?open(64)?|freopen|openat|creat|l?stat(64)?|unlink|remove|rename|mkdir|rmdir|"
        r"opendir|readdir|mkstemp|mkostemp|truncate|fsync|getenv|secure_getenv|environ|"
        r"setenv|clock_gettime|gettimeofday|time|clock|nanosleep|usleep|sleep|fork|vfork|"
        r"execv[pe]?|posix_spawnp?|system|popen|waitpid|kill|dlopen|dlsym|dlclose|dlerror|"
        r"printf|puts|stdout|stderr|rand|srand|getrandom|"
        r"_ZSt4cout|_ZSt4cerr|_ZSt4clog|.*basic_[io]?fstream.*|.*basic_filebuf.*|"
        r"_ZNSt6chrono3_V212(steady|system)_clock3nowEv)$"),
    "sdl": re.compile(r"^SDL_\w+$"),
    "ffmpeg": re.compile(r"^(av|avformat|avcodec|avutil|sws|swr)_\w+$"),
    "imgui": re.compile(r"^_ZN5ImGui\w*$|^ImGui_\w+$"),
    "freetype": re.compile(r"^FT_\w+$"),
    "fontconfig": re.compile(r"^Fc[A-Z]\w*$"),
}

# The folders of engine code; tools/, tests/, bench/ and fuzz/ are not engine code.
ENGINE_FOLDERS = {"text", "platform", "data", "graphics", "sound", "plugins", "engine",
                  "script", "services", "shell"}

# Which source files may call which families: the platform layer is the door to the
# machine, its SDL backend and dialog units draw with SDL and Dear ImGui, the glyph code
# uses fontconfig and FreeType, and the line-rewriting plug-in is loaded at run time.
ALLOWED = [
    ("platform/*", {"os"}),
    ("platform/sdl/*", {"os", "sdl", "imgui"}),
    ("platform/font_catalog.cpp", {"os", "fontconfig", "freetype"}),
    ("platform/freetype_glyphs.cpp", {"os", "fontconfig", "freetype"}),
    ("plugins/replace/script_replace.cpp", {"dlopen"}),
]
# dlopen and its companions as a family of their own for the plug-in loaders.
DLOPEN = re.compile(r"^(dlopen|dlsym|dlclose|dlerror)$")


def allowed_families(source):
    families = set()
    for pattern, granted in ALLOWED:
        if fnmatch.fnmatch(source, pattern):
            families |= granted
    return families


def families_of(symbol):
    found = {name for name, pattern in FAMILIES.items() if pattern.match(symbol)}
    if DLOPEN.match(symbol):
        found.add("dlopen")
    return found


def source_of(object_file):
    """platform/CMakeFiles/nax_platform.dir/sdl/sdl_audio.cpp.o -> platform/sdl/sdl_audio.cpp"""
    parts = object_file.parts
    index = parts.index("CMakeFiles")
    return "/".join(parts[:index] + parts[index + 2:])[: -len(".o")]


def main():
    build = pathlib.Path(sys.argv[1])
    sources = pathlib.Path(sys.argv[2])
    faults = []
    objects = sorted(build.glob("**/CMakeFiles/nax_*.dir/**/*.o"))
    if not objects:
        print("no engine object files under " + str(build), file=sys.stderr)
        return 1
    for object_file in objects:
        source = source_of(object_file.relative_to(build))
        if not source.split("/")[0] in ENGINE_FOLDERS:
            continue  # third-party code compiled into a library of ours
        if not (sources / source).exists():
            continue  # left in the build folder by a source file since renamed or removed
        granted = allowed_families(source)
        symbols = subprocess.run(["nm", "-u", "--format=just-symbols", str(object_file)],
                                 capture_output=True, text=True, check=True).stdout.split()
        for symbol in symbols:
            denied = families_of(symbol) - granted
            if denied and not ("dlopen" in granted and DLOPEN.match(symbol)):
                faults.append(f"{source}: {symbol} ({', '.join(sorted(denied))})")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

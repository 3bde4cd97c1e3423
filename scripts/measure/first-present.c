/* Preloaded into the program by scripts/measure-launch.sh and measure-idle.sh: notes the
 * moment the first frame has been handed to the window system (the first return of
 * SDL_RenderPresent, SDL_UpdateWindowSurface or SDL_UpdateWindowSurfaceRects) as
 * CLOCK_MONOTONIC seconds in the file named by VELMIRA_FIRST_PRESENT_FILE, keeps the
 * number of frames presented so far in the file named by VELMIRA_PRESENT_COUNT_FILE,
 * and passes every call on to SDL. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long presented;

static void count(void) {
    const char* path = getenv("VELMIRA_PRESENT_COUNT_FILE");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (!f) return;
    fprintf(f, "%ld\n", presented);
    fclose(f);
}

static void note(void) {
    if (++presented > 1) {
        count();
        return;
    }
    count();
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    const char* path = getenv("VELMIRA_FIRST_PRESENT_FILE");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (!f) return;
    fprintf(f, "%lld.%09ld\n", (long long)t.tv_sec, t.tv_nsec);
    fclose(f);
}

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

void SDL_RenderPresent(SDL_Renderer* r) {
    static void (*real)(SDL_Renderer*);
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(r);
    note();
}

int SDL_UpdateWindowSurface(SDL_Window* w) {
    static int (*real)(SDL_Window*);
    if (!real) real = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int status = real(w);
    note();
    return status;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int);
    if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    int status = real(w, rects, n);
    note();
    return status;
}

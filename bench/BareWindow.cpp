/*
 * Opens an OpenGL window through Allegro and draws bare frames with plain GL calls, none of them
 * the engine's. OpenBareWindow must succeed first, since it installs Allegro and makes the display
 * whose GL context the other calls draw into; DrawPictureFrame applies SetBaseGLState itself
 * before each textured quad.
 */
#include "BareWindow.h"

#include <allegro5/allegro_opengl.h>

#include <cstdlib>

ALLEGRO_DISPLAY* OpenBareWindow(int width, int height)
{
    // Passing atexit lets Allegro shut itself down when the process exits.
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) return nullptr;
    // Every option is only suggested, so the display may still open without a depth buffer,
    // stencil buffer or vsync.
    al_set_new_display_flags(ALLEGRO_OPENGL | ALLEGRO_WINDOWED);
    al_set_new_display_option(ALLEGRO_VSYNC, 1, ALLEGRO_SUGGEST);
    al_set_new_display_option(ALLEGRO_DEPTH_SIZE, 16, ALLEGRO_SUGGEST);
    al_set_new_display_option(ALLEGRO_STENCIL_SIZE, 8, ALLEGRO_SUGGEST);
    al_set_new_display_option(ALLEGRO_SINGLE_BUFFER, 0, ALLEGRO_SUGGEST);
    return al_create_display(width, height);
}

void DrawBareFrame()
{
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_flip_display();
}

void SetBaseGLState()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
}

void DrawPictureFrame(unsigned texture, int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps the unit square onto the whole viewport with y pointing down, so the quad from (0,0) to
    // (1,1) fills the window with texel (0,0) at its top-left.
    glOrtho(0, 1, 1, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1.0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With texture 0 the frame stays the cleared black.
    if (texture != 0)
    {
        SetBaseGLState();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(1, 0);
        glTexCoord2f(1, 1);
        glVertex2f(1, 1);
        glTexCoord2f(0, 1);
        glVertex2f(0, 1);
        glEnd();
    }
    al_flip_display();
}

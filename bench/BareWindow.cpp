#include "BareWindow.h"

#include <cstdlib>

ALLEGRO_DISPLAY* OpenBareWindow(int width, int height)
{
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) return nullptr;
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

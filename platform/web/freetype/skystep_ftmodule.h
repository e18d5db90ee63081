/* The FreeType modules the page links: the glyph atlas reads one TrueType font without
 * hinting and renders signed distance fields from its outlines. Every other font format and
 * renderer is left out, which keeps a good part of FreeType out of the download. */
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_sdf_renderer_class )

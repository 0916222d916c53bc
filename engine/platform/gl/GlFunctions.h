/*
 * Defines the table of OpenGL function pointers that the device code calls through, as in
 * gl.Clear(...). One list of (type, name) pairs drives everything: it is expanded once to declare
 * the members of GlFunctions and once more in loadGlFunctions to look them up, so the two can't
 * drift apart. A new required function needs just one more pair, with its name written without the
 * gl prefix. loadGlFunctions must succeed before the first call through the table, because until
 * then its pointers are null.
 */
#pragma once
#include <GL/glcorearb.h>
#include <string>

namespace platform {

// The OpenGL 3.3 core entry points the device uses, as (type, name) pairs.
#define RYX_GL_FUNCTIONS(X)                                                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                                                         \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                     \
    X(PFNGLGETERRORPROC, GetError)                                                                           \
    X(PFNGLENABLEPROC, Enable)                                                                               \
    X(PFNGLDISABLEPROC, Disable)                                                                             \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                           \
    X(PFNGLSCISSORPROC, Scissor)                                                                             \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                       \
    X(PFNGLCLEARPROC, Clear)                                                                                 \
    X(PFNGLFLUSHPROC, Flush)                                                                                 \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                                         \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                                                 \
    X(PFNGLCULLFACEPROC, CullFace)                                                                           \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                         \
    X(PFNGLPOINTSIZEPROC, PointSize)                                                                         \
    X(PFNGLLINEWIDTHPROC, LineWidth)                                                                         \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                     \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                       \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                 \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                       \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                 \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)                                                                     \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                 \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                                     \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                               \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                                     \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                                         \
    X(PFNGLSAMPLERPARAMETERFVPROC, SamplerParameterfv)                                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                   \
    X(PFNGLDETACHSHADERPROC, DetachShader)                                                                   \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                       \
    X(PFNGLBINDFRAGDATALOCATIONPROC, BindFragDataLocation)                                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                         \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                         \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                         \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                       \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                     \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, VertexAttribIPointer)                                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                             \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                           \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                     \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                           \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                     \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// One table of entry points, filled for the current context by loadGlFunctions.
struct GlFunctions {
// Turns one pair into a member: (PFNGLCLEARPROC, Clear) becomes "PFNGLCLEARPROC Clear = nullptr;".
// The name must match GL's own spelling after the prefix, since the loader builds the lookup
// string "glClear" from the same word. The type must be that function's pointer type: the loader
// casts to it without a check, so a wrong one would still compile there and call the function with
// the wrong signature. The macro is needed only for this expansion and is undefined right after
// it.
#define RYX_GL_MEMBER(type, name) type name = nullptr;
    // Members follow the order of the list, and so do the lookups. If both BindSampler and
    // DrawArrays are absent, "glBindSampler" is reported, being the earlier of the two. Everything
    // in the list is required, so callers needn't test these pointers once loading has succeeded.
    // An optional function has to stay out of the list and be declared by hand, as
    // ReleaseShaderCompiler is below; its users must test it for null before each call. The struct
    // holds plain pointers only, so the loader can fill a local copy and assign it as a whole.
    RYX_GL_FUNCTIONS(RYX_GL_MEMBER)
#undef RYX_GL_MEMBER
    // Frees what the driver keeps for compiling shaders, until its next compile; null when the driver
    // lacks it (OpenGL 4.1 or GL_ARB_ES2_compatibility).
    PFNGLRELEASESHADERCOMPILERPROC ReleaseShaderCompiler = nullptr;
};

// The table every GL call goes through (one context is current at a time; all contexts of the
// program come from the same driver, so the entry points are shared).
extern GlFunctions gl;

// Looks up the entry points with SDL_GL_GetProcAddress. On failure, names the first missing one that
// the device cannot do without.
bool loadGlFunctions(std::string& missing);

} // namespace platform

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>BatchController</name>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message numerus="yes">
        <source>Starting batch encode of %n file(s)...</source>
        <translation>
            <numerusform>Iniciando la conversión de un lote de %n archivo…</numerusform>
            <numerusform>Iniciando la conversión de un lote de %n archivos…</numerusform>
        </translation>
    </message>
    <message>
        <source>Note: VP9/WebM encoding can be slow. Please be patient.</source>
        <translation>Nota: la conversión a VP9/WebM puede ser lenta. Tenga paciencia.</translation>
    </message>
    <message>
        <source>Cancelling encoding...</source>
        <translation>Cancelando la conversión…</translation>
    </message>
    <message>
        <source>Paused.</source>
        <translation>En pausa.</translation>
    </message>
    <message>
        <source>Resumed.</source>
        <translation>Reanudado.</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>Paused: file %1/%2: %3</source>
        <translation>En pausa: archivo %1/%2: %3</translation>
    </message>
    <message>
        <source>Encoding file %1/%2: %3</source>
        <translation>Convirtiendo archivo %1/%2: %3</translation>
    </message>
    <message>
        <source>--- Starting file %1/%2: %3 ---</source>
        <translation>--- Iniciando archivo %1/%2: %3 ---</translation>
    </message>
    <message numerus="yes">
        <source>Completed %1/%n files</source>
        <translation>
            <numerusform>Archivos completados: %1 de %n</numerusform>
            <numerusform>Archivos completados: %1 de %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Encoding complete!</source>
        <translation>¡Conversión completada!</translation>
    </message>
    <message>
        <source>Could not create the output folder %1: %2</source>
        <translation>No se ha podido crear la carpeta de salida %1: %2</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Omitido</translation>
    </message>
</context>
<context>
    <name>BatchDesktop</name>
    <message>
        <source>Could not keep the computer awake: it may go to sleep during this batch. To be safe, turn off automatic sleep in the power settings until it has finished.</source>
        <translation>No se ha podido impedir que el equipo entre en suspensión: podría suspenderse durante este lote. Por seguridad, desactive la suspensión automática en la configuración de energía hasta que termine.</translation>
    </message>
    <message>
        <source>Converting 1 file</source>
        <translation>Convirtiendo 1 archivo</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files</source>
        <translation>
            <numerusform>Convirtiendo %n archivo</numerusform>
            <numerusform>Convirtiendo %n archivos</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>BatchEstimate</name>
    <message>
        <source>estimating time left in this batch</source>
        <translation>calculando el tiempo restante del lote</translation>
    </message>
    <message>
        <source>this batch is almost done</source>
        <translation>este lote está casi terminado</translation>
    </message>
    <message>
        <source>about %1 left in this batch</source>
        <translation>quedan unos %1 para este lote</translation>
    </message>
    <message>
        <source>this batch took %1</source>
        <translation>este lote ha tardado %1</translation>
    </message>
</context>
<context>
    <name>BatchHold</name>
    <message>
        <source>Paused: the disk of %1 is full. Free some space, then press Resume.</source>
        <translation>En pausa: el disco de %1 está lleno. Libere espacio y pulse «Reanudar».</translation>
    </message>
    <message>
        <source>Paused: %1 is not reachable. Reconnect it, then press Resume.</source>
        <translation>En pausa: %1 no está accesible. Vuelva a conectarlo y pulse «Reanudar».</translation>
    </message>
    <message>
        <source>Paused: %1 is in use by another program. Close it, then press Resume.</source>
        <translation>En pausa: otro programa está usando %1. Ciérrelo y pulse «Reanudar».</translation>
    </message>
</context>
<context>
    <name>BatchOutcome</name>
    <message numerus="yes">
        <source>%n converted</source>
        <translation>
            <numerusform>%n convertido</numerusform>
            <numerusform>%n convertidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fallido</numerusform>
            <numerusform>%n fallidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n omitido</numerusform>
            <numerusform>%n omitidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not started (cancelled)</source>
        <translation>
            <numerusform>%n no iniciado (cancelado)</numerusform>
            <numerusform>%n no iniciados (cancelados)</numerusform>
        </translation>
    </message>
    <message>
        <source>Done: %1.</source>
        <translation>Terminado: %1.</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… y %n más</numerusform>
            <numerusform>… y %n más</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cancelled</source>
        <translation>
            <numerusform>%n cancelado</numerusform>
            <numerusform>%n cancelados</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EncoderWindow</name>
    <message>
        <source>FFmpeg was not found on the executable search path (PATH). Install FFmpeg (for example: sudo apt install ffmpeg) and make sure the ffmpeg program is on PATH, then restart Tarnwhistle.</source>
        <translation>No se ha encontrado FFmpeg en la ruta de búsqueda de programas (PATH). Instale FFmpeg (por ejemplo: sudo apt install ffmpeg), asegúrese de que el programa ffmpeg esté en PATH y reinicie Tarnwhistle.</translation>
    </message>
    <message>
        <source>(Same as input)</source>
        <translation>(carpeta del archivo de entrada)</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Examinar…</translation>
    </message>
    <message>
        <source>Choose the folder the output files are written to</source>
        <translation>Elegir la carpeta donde se escriben los archivos de salida</translation>
    </message>
    <message>
        <source>Same as Input</source>
        <translation>Carpeta del archivo de entrada</translation>
    </message>
    <message>
        <source>Forget the chosen folder and write each output file beside its input file again.</source>
        <translation>Olvidar la carpeta elegida y volver a escribir cada archivo de salida junto a su archivo de entrada.</translation>
    </message>
    <message>
        <source>&amp;Output Directory:</source>
        <translation>Carpeta de &amp;salida:</translation>
    </message>
    <message>
        <source>Start Encoding</source>
        <translation>Iniciar conversión</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Stop the conversion where it is, for instance to free the computer for a while. Nothing is lost: &quot;Resume&quot; goes on from the same place. The computer may go to sleep while the batch is paused.</source>
        <translation>Detener la conversión donde está, por ejemplo para dejar libre el equipo durante un rato. No se pierde nada: «Reanudar» continúa desde el mismo punto. El equipo puede entrar en suspensión mientras el lote está en pausa.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Select Output Directory</source>
        <translation>Seleccionar la carpeta de salida</translation>
    </message>
    <message>
        <source>No Files</source>
        <translation>No hay archivos</translation>
    </message>
    <message>
        <source>Please add files to encode.</source>
        <translation>Añada archivos para convertir.</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Completado</translation>
    </message>
    <message>
        <source>All encoding jobs finished!</source>
        <translation>¡Todas las conversiones han terminado!</translation>
    </message>
    <message>
        <source>Skip files already converted</source>
        <translation>Omitir los archivos ya convertidos</translation>
    </message>
    <message>
        <source>Leave out every file whose output file is there already, for instance to go on with a batch that was interrupted. Tarnwhistle gives an output file its name only once it is complete.</source>
        <translation>Dejar fuera cada archivo cuyo archivo de salida ya existe, por ejemplo para continuar un lote interrumpido. Tarnwhistle solo da su nombre a un archivo de salida cuando está completo.</translation>
    </message>
    <message>
        <source>A batch is running. Stop it and close Tarnwhistle?</source>
        <translation>Hay un lote en curso. ¿Detenerlo y cerrar Tarnwhistle?</translation>
    </message>
    <message>
        <source>Keep Converting</source>
        <translation>Seguir convirtiendo</translation>
    </message>
    <message>
        <source>Stop and Close</source>
        <translation>Detener y cerrar</translation>
    </message>
    <message>
        <source>FFmpeg was not found. Put ffmpeg.exe in the folder of Tarnwhistle (%1), or install FFmpeg, put the folder that holds ffmpeg.exe on PATH and restart Tarnwhistle.</source>
        <translation>No se ha encontrado FFmpeg. Coloque ffmpeg.exe en la carpeta de Tarnwhistle (%1), o instale FFmpeg, añada a PATH la carpeta que contiene ffmpeg.exe y reinicie Tarnwhistle.</translation>
    </message>
</context>
<context>
    <name>EncodingThread</name>
    <message>
        <source>FFmpeg not found. Please install FFmpeg and add it to PATH.</source>
        <translation>No se ha encontrado FFmpeg. Instale FFmpeg y añádalo a PATH.</translation>
    </message>
    <message>
        <source>FFmpeg error: </source>
        <translation>Error de FFmpeg: </translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Error desconocido</translation>
    </message>
    <message>
        <source>Skipped: the output file is also an input file of this batch, so it was left untouched</source>
        <translation>Omitido: el archivo de salida es también un archivo de entrada de este lote, así que no se ha modificado</translation>
    </message>
    <message>
        <source>Skipped: another file of this batch writes the same output (%1)</source>
        <translation>Omitido: otro archivo de este lote escribe el mismo archivo de salida (%1)</translation>
    </message>
    <message>
        <source>Cancelled by user</source>
        <translation>Cancelado por el usuario</translation>
    </message>
    <message>
        <source>Encoding timed out (over 1 hour)</source>
        <translation>Tiempo de conversión agotado (más de 1 hora)</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Correcto</translation>
    </message>
    <message>
        <source>Skipped: its output file already exists</source>
        <translation>Omitido: su archivo de salida ya existe</translation>
    </message>
    <message>
        <source>Skipped: the file it would write while converting (%1) is also a file of this batch, so it was left untouched</source>
        <translation>Omitido: el archivo que escribiría durante la conversión (%1) es también un archivo de este lote, así que no se ha modificado</translation>
    </message>
    <message>
        <source>Could not create the output folder: %1</source>
        <translation>No se ha podido crear la carpeta de salida: %1</translation>
    </message>
    <message>
        <source>Could not save the converted file under its name: %1</source>
        <translation>No se ha podido guardar el archivo convertido con su nombre: %1</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>No es una carpeta</translation>
    </message>
</context>
<context>
    <name>EndNotice</name>
    <message>
        <source>1 file converted</source>
        <translation>1 archivo convertido</translation>
    </message>
    <message numerus="yes">
        <source>%n files converted</source>
        <translation>
            <numerusform>%n archivo convertido</numerusform>
            <numerusform>%n archivos convertidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n failed</source>
        <translation>
            <numerusform>, %n fallido</numerusform>
            <numerusform>, %n fallidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n skipped</source>
        <translation>
            <numerusform>, %n omitido</numerusform>
            <numerusform>, %n omitidos</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion stopped</source>
        <translation>Conversión detenida</translation>
    </message>
    <message numerus="yes">
        <source>, %n not started</source>
        <translation>
            <numerusform>, %n no iniciado</numerusform>
            <numerusform>, %n no iniciados</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversión terminada</translation>
    </message>
    <message numerus="yes">
        <source>, %n cancelled</source>
        <translation>
            <numerusform>, %n cancelado</numerusform>
            <numerusform>, %n cancelados</numerusform>
        </translation>
    </message>
    <message>
        <source>Conversion paused</source>
        <translation>Conversión en pausa</translation>
    </message>
</context>
<context>
    <name>FileListPanel</name>
    <message>
        <source>Input Files</source>
        <translation>Archivos de entrada</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Archivos para convertir</translation>
    </message>
    <message>
        <source>The input files of the next batch, converted from top to bottom</source>
        <translation>Los archivos de entrada del próximo lote, que se convierten de arriba abajo</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation>Quitar selección</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Quitar todos</translation>
    </message>
    <message>
        <source>Add files to the list (%1)</source>
        <translation>Añadir archivos a la lista (%1)</translation>
    </message>
    <message>
        <source>Media Files (%1);;All Files (*.*)</source>
        <translation>Archivos multimedia (%1);;Todos los archivos (*.*)</translation>
    </message>
    <message>
        <source>Select Media Files</source>
        <translation>Seleccionar archivos multimedia</translation>
    </message>
</context>
<context>
    <name>FileProgress</name>
    <message>
        <source>%1 elapsed</source>
        <translation>Transcurrido: %1</translation>
    </message>
    <message>
        <source>%1% · %2 elapsed · estimating time left</source>
        <translation>%1&#xa0;% · transcurrido: %2 · calculando el tiempo restante</translation>
    </message>
    <message>
        <source>%1% · %2 elapsed · almost done</source>
        <translation>%1&#xa0;% · transcurrido: %2 · casi terminado</translation>
    </message>
    <message>
        <source>%1% · %2 elapsed · about %3 left</source>
        <translation>%1&#xa0;% · transcurrido: %2 · quedan unos %3</translation>
    </message>
    <message>
        <source>100% · done in %1</source>
        <translation>100&#xa0;% · terminado en %1</translation>
    </message>
    <message>
        <source>Stopped after %1</source>
        <translation>Detenido tras %1</translation>
    </message>
    <message>
        <source>Stopped at %1% after %2</source>
        <translation>Detenido al %1&#xa0;% tras %2</translation>
    </message>
</context>
<context>
    <name>ProgressPanel</name>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation>Progreso del lote</translation>
    </message>
    <message>
        <source>How many files of the batch have been dealt with</source>
        <translation>Cuántos archivos del lote se han procesado ya</translation>
    </message>
    <message>
        <source>About how long the whole batch still needs: each file weighed by its length (by its size until FFmpeg has read it), at the pace of the files converted so far. Paused time does not count.</source>
        <translation>Cuánto le falta aproximadamente a todo el lote: cada archivo se pondera por su duración (por su tamaño hasta que FFmpeg lo ha leído), al ritmo de los archivos convertidos hasta ahora. El tiempo en pausa no cuenta.</translation>
    </message>
    <message>
        <source>Time of the batch</source>
        <translation>Tiempo del lote</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>What happened to each file of the batch</source>
        <translation>Qué ha pasado con cada archivo del lote</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Omitido</translation>
    </message>
    <message>
        <source>How far the file being converted has got, how long it has taken so far and about how long it still needs, at the pace FFmpeg has kept up to now.</source>
        <translation>Cuánto ha avanzado el archivo que se está convirtiendo, cuánto tiempo lleva y cuánto le falta aproximadamente, al ritmo que FFmpeg ha mantenido hasta ahora.</translation>
    </message>
    <message>
        <source>Progress of the current file</source>
        <translation>Progreso del archivo actual</translation>
    </message>
    <message>
        <source>Time of the current file</source>
        <translation>Tiempo del archivo actual</translation>
    </message>
</context>
<context>
    <name>SettingsPanel</name>
    <message>
        <source>Output &amp;Format:</source>
        <translation>&amp;Formato de salida:</translation>
    </message>
    <message>
        <source>Audio Only (Extract/Convert)</source>
        <translation>Solo audio (extraer/convertir)</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>Configuración de audio</translation>
    </message>
    <message>
        <source> kbps</source>
        <translation> kbps</translation>
    </message>
    <message>
        <source>Audio &amp;Codec:</source>
        <translation>&amp;Códec de audio:</translation>
    </message>
    <message>
        <source>Bit &amp;Depth:</source>
        <translation>Profundidad de &amp;bits:</translation>
    </message>
    <message>
        <source>&amp;Sample Rate:</source>
        <translation>Frecuencia de &amp;muestreo:</translation>
    </message>
    <message>
        <source>Audio &amp;Bitrate:</source>
        <translation>&amp;Tasa de bits de audio:</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>Configuración de vídeo</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>720p</source>
        <translation>720p</translation>
    </message>
    <message>
        <source>1080p</source>
        <translation>1080p</translation>
    </message>
    <message>
        <source>4K</source>
        <translation>4K</translation>
    </message>
    <message>
        <source>Set the width to %1 and the height to %2</source>
        <translation>Establecer el ancho en %1 y el alto en %2</translation>
    </message>
    <message>
        <source>&amp;Video Codec:</source>
        <translation>Códec de &amp;vídeo:</translation>
    </message>
    <message>
        <source>Video Bi&amp;trate:</source>
        <translation>Tas&amp;a de bits de vídeo:</translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation>A&amp;ncho:</translation>
    </message>
    <message>
        <source>&amp;Height:</source>
        <translation>A&amp;lto:</translation>
    </message>
    <message>
        <source>Frame &amp;Rate:</source>
        <translation>Velocida&amp;d de fotogramas:</translation>
    </message>
    <message>
        <source>Leave the video out and write the audio alone. MP3 output is always audio only. Switching this on or off puts the output format&apos;s default codecs back.</source>
        <translation>Dejar fuera el vídeo y escribir solo el audio. La salida MP3 es siempre solo audio. Al activar o desactivar esta opción se restablecen los códecs predeterminados del formato de salida.</translation>
    </message>
    <message>
        <source>Sample format of the uncompressed audio in WAV and AIFF output: 8-bit unsigned, 16-, 24- or 32-bit integer, or 32f (32-bit floating point). Other formats, FLAC included, ignore it.</source>
        <translation>Formato de muestra del audio sin comprimir en la salida WAV y AIFF: 8 bits sin signo, entero de 16, 24 o 32 bits, o 32f (coma flotante de 32 bits). Los demás formatos, FLAC incluido, no lo tienen en cuenta.</translation>
    </message>
    <message>
        <source>The video encoder. &quot;copy&quot; keeps the video stream exactly as it is, without re-encoding it (fast and lossless; the video bitrate is not used). A copy with a width, height or frame rate set is re-encoded with libx264 instead, because a copied stream cannot be resized or re-timed.</source>
        <translation>El codificador de vídeo. «copy» conserva el flujo de vídeo tal como está, sin volver a codificarlo (rápido y sin pérdida; la tasa de bits de vídeo no se usa). Una copia con ancho, alto o velocidad de fotogramas establecidos se vuelve a codificar con libx264, porque a un flujo copiado no se le puede cambiar el tamaño ni la velocidad de fotogramas.</translation>
    </message>
    <message>
        <source>&quot;Original&quot; keeps the source&apos;s size. Set both width and height to resize; one of them alone does not resize.</source>
        <translation>«Original» conserva el tamaño de la fuente. Establezca el ancho y el alto para cambiar el tamaño; uno solo de los dos no lo cambia.</translation>
    </message>
    <message>
        <source>&quot;Original&quot; keeps the source&apos;s frame rate.</source>
        <translation>«Original» conserva la velocidad de fotogramas de la fuente.</translation>
    </message>
</context>
</TS>

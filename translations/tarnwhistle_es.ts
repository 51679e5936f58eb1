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
    <message>
        <source>Resumed: the computer is on mains power again.</source>
        <translation>Reanudado: el equipo vuelve a estar conectado a la corriente.</translation>
    </message>
    <message numerus="yes">
        <source>Encoding %n files, from file %1/%2: %3</source>
        <translation>
            <numerusform>Convirtiendo %n archivo, desde el archivo %1/%2: %3</numerusform>
            <numerusform>Convirtiendo %n archivos, desde el archivo %1/%2: %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Paused: %n files, from file %1/%2: %3</source>
        <translation>
            <numerusform>En pausa: %n archivo, desde el archivo %1/%2: %3</numerusform>
            <numerusform>En pausa: %n archivos, desde el archivo %1/%2: %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Files from %1 go to %2</source>
        <translation>Los archivos de %1 van a %2</translation>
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
    <message>
        <source>Could not suspend the computer: %1</source>
        <translation>No se ha podido suspender el equipo: %1</translation>
    </message>
    <message>
        <source>Could not power off the computer: %1</source>
        <translation>No se ha podido apagar el equipo: %1</translation>
    </message>
    <message>
        <source>Conversion paused</source>
        <translation>Conversión en pausa</translation>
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
    <name>CountdownBox</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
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
    <message>
        <source>Retry Failed</source>
        <translation>Reintentar fallidos</translation>
    </message>
    <message>
        <source>Convert again, with the settings their batch had, the files of the last batch that failed, timed out, were cancelled or were not started.</source>
        <translation>Volver a convertir, con los ajustes que tenía su lote, los archivos del último lote que fallaron, superaron el tiempo, se cancelaron o no se iniciaron.</translation>
    </message>
    <message>
        <source>Converting file %1 of %2</source>
        <translation>Convirtiendo el archivo %1 de %2</translation>
    </message>
    <message numerus="yes">
        <source>How many files are converted at the same time. For sound files a number near the processor&apos;s cores (%n here) converts a large batch several times faster, since each audio encoder uses one core. For video it gains little: the video encoder already uses all the cores.</source>
        <translation>
            <numerusform>Cuántos archivos se convierten a la vez. Para archivos de sonido, un número cercano al de núcleos del procesador (%n aquí) convierte un lote grande varias veces más rápido, ya que cada codificador de audio usa un núcleo. Para vídeo gana poco: el codificador de vídeo ya usa todos los núcleos.</numerusform>
            <numerusform>Cuántos archivos se convierten a la vez. Para archivos de sonido, un número cercano al de núcleos del procesador (%n aquí) convierte un lote grande varias veces más rápido, ya que cada codificador de audio usa un núcleo. Para vídeo gana poco: el codificador de vídeo ya usa todos los núcleos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Number of files converted at the same time</source>
        <translation>Número de archivos convertidos a la vez</translation>
    </message>
    <message>
        <source>Files &amp;at once:</source>
        <translation>Arch&amp;ivos a la vez:</translation>
    </message>
    <message>
        <source>Files That Cannot Be Written</source>
        <translation>Archivos que no se pueden escribir</translation>
    </message>
    <message>
        <source>Go On Without Them</source>
        <translation>Continuar sin ellos</translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>These files of the batch cannot be written as planned, and would not be converted:</source>
        <translation>Estos archivos del lote no se pueden escribir como estaba previsto y no se convertirían:</translation>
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
    <message>
        <source>The converted file keeps today&apos;s date: %1</source>
        <translation>El archivo convertido conserva la fecha de hoy: %1</translation>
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
    <name>EndOfBatch</name>
    <message>
        <source>%1 when done: cancelled.</source>
        <translation>%1 al terminar: cancelado.</translation>
    </message>
    <message>
        <source>Suspending the computer.</source>
        <translation>Suspendiendo el equipo.</translation>
    </message>
    <message>
        <source>Powering off the computer.</source>
        <translation>Apagando el equipo.</translation>
    </message>
</context>
<context>
    <name>EntryState</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En espera</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Convirtiendo</translation>
    </message>
    <message>
        <source>Converting %1%</source>
        <translation>Convirtiendo %1 %</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Convertido</translation>
    </message>
    <message>
        <source>Converted in %1</source>
        <translation>Convertido en %1</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Falló</translation>
    </message>
    <message>
        <source>Timed out</source>
        <translation>Tiempo agotado</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>No iniciado</translation>
    </message>
    <message>
        <source>Not run</source>
        <translation>No ejecutado</translation>
    </message>
    <message>
        <source>Already converted</source>
        <translation>Ya convertido</translation>
    </message>
    <message>
        <source>disk full</source>
        <translation>disco lleno</translation>
    </message>
    <message>
        <source>folder unreachable</source>
        <translation>carpeta inaccesible</translation>
    </message>
    <message>
        <source>output in use</source>
        <translation>salida en uso</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
</context>
<context>
    <name>FileDates</name>
    <message>
        <source>the original&apos;s date cannot be read</source>
        <translation>no se puede leer la fecha del original</translation>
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
    <message>
        <source>Add Folder...</source>
        <translation>Añadir carpeta…</translation>
    </message>
    <message>
        <source>Add the media files of a folder and of all folders inside it</source>
        <translation>Añadir los archivos multimedia de una carpeta y de todas las carpetas que contiene</translation>
    </message>
    <message>
        <source>Keep the folders&apos; layout</source>
        <translation>Conservar las carpetas</translation>
    </message>
    <message>
        <source>In the output directory, write the files added from a folder into a folder of that folder&apos;s name, with the folders inside it as they are. Files added on their own go straight into the output directory. Only with an output directory chosen.</source>
        <translation>En la carpeta de salida, escribir los archivos añadidos desde una carpeta en una carpeta con su nombre, con las carpetas que contiene tal como están. Los archivos añadidos sueltos van directamente a la carpeta de salida. Solo con una carpeta de salida elegida.</translation>
    </message>
    <message>
        <source>Files added from a folder keep its folders inside the output directory</source>
        <translation>Los archivos añadidos desde una carpeta conservan sus carpetas en la carpeta de salida</translation>
    </message>
    <message>
        <source>Select a Folder of Media Files</source>
        <translation>Seleccionar una carpeta de archivos multimedia</translation>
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
    <name>OutputProblem</name>
    <message>
        <source>the name “%1” is kept by Windows for a device</source>
        <translation>el nombre «%1» está reservado por Windows para un dispositivo</translation>
    </message>
    <message>
        <source>the name “%1” ends with a dot or a space</source>
        <translation>el nombre «%1» termina en un punto o un espacio</translation>
    </message>
    <message>
        <source>the name “%1” holds the character %2</source>
        <translation>el nombre «%1» contiene el carácter %2</translation>
    </message>
    <message>
        <source>the name “%1” holds a control character</source>
        <translation>el nombre «%1» contiene un carácter de control</translation>
    </message>
    <message>
        <source>the name “%1” is too long for the output&apos;s file system</source>
        <translation>el nombre «%1» es demasiado largo para el sistema de archivos de salida</translation>
    </message>
    <message>
        <source>the folder name “%1” is too long for the output&apos;s file system</source>
        <translation>el nombre de carpeta «%1» es demasiado largo para el sistema de archivos de salida</translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation>Omitido: %1</translation>
    </message>
    <message>
        <source>its output would be written inside %1, among the files this batch converts</source>
        <translation>su salida se escribiría dentro de %1, entre los archivos que convierte este lote</translation>
    </message>
    <message>
        <source>its output&apos;s path is too long for the output&apos;s file system</source>
        <translation>la ruta de su salida es demasiado larga para el sistema de archivos de salida</translation>
    </message>
    <message>
        <source>another file of this batch writes the same output (%1)</source>
        <translation>otro archivo de este lote escribe el mismo archivo de salida (%1)</translation>
    </message>
    <message>
        <source>another file of this batch writes %1, which the output&apos;s file system takes for the same name (%2)</source>
        <translation>otro archivo de este lote escribe %1, que el sistema de archivos de salida toma por el mismo nombre (%2)</translation>
    </message>
</context>
<context>
    <name>PowerActions</name>
    <message>
        <source>The login manager cannot be reached.</source>
        <translation>No se puede contactar con el gestor de sesiones.</translation>
    </message>
    <message>
        <source>This system offers no way to do this.</source>
        <translation>Este sistema no permite hacerlo.</translation>
    </message>
</context>
<context>
    <name>PowerPanel</name>
    <message>
        <source>Pause when the battery is low</source>
        <translation>Pausar si la batería está baja</translation>
    </message>
    <message>
        <source>While the computer runs on its battery, pause the batch once the battery is low, before the file being converted is lost, and go on by itself when the power is connected again. On at every start.</source>
        <translation>Cuando el equipo funciona con batería, pausar el lote en cuanto la batería esté baja, antes de que se pierda el archivo que se está convirtiendo, y reanudarlo solo cuando se vuelva a conectar la corriente. Activado en cada inicio.</translation>
    </message>
    <message>
        <source>What Tarnwhistle does once the batch has ended by itself (not after &quot;Cancel&quot;), after a countdown that can be cancelled: for this run of Tarnwhistle only, never remembered. &quot;Suspend&quot; and &quot;Power off&quot; are offered where the system allows them without a password. Before &quot;Quit&quot; and &quot;Power off&quot; the batch&apos;s log is saved as a file in the output folder.</source>
        <translation>Lo que hace Tarnwhistle cuando el lote termina por sí solo (no después de «Cancelar»), tras una cuenta atrás que se puede cancelar: solo para esta ejecución de Tarnwhistle, nunca se recuerda. «Suspender» y «Apagar» se ofrecen donde el sistema los permite sin contraseña. Antes de «Salir de Tarnwhistle» y «Apagar», el registro del lote se guarda como archivo en la carpeta de salida.</translation>
    </message>
    <message>
        <source>When do&amp;ne:</source>
        <translation>Al te&amp;rminar:</translation>
    </message>
</context>
<context>
    <name>ProbeResult</name>
    <message>
        <source>video %1×%2 %3</source>
        <translation>vídeo %1×%2 %3</translation>
    </message>
    <message>
        <source>video %1</source>
        <translation>vídeo %1</translation>
    </message>
    <message>
        <source>audio %1</source>
        <translation>audio %1</translation>
    </message>
    <message>
        <source>audio %1 %2 kHz</source>
        <translation>audio %1 %2 kHz</translation>
    </message>
    <message>
        <source>ffprobe stopped unexpectedly</source>
        <translation>ffprobe se detuvo inesperadamente</translation>
    </message>
    <message>
        <source>ffprobe ended with exit code %1</source>
        <translation>ffprobe terminó con el código de salida %1</translation>
    </message>
    <message>
        <source>no audio or video stream</source>
        <translation>ningún flujo de audio o vídeo</translation>
    </message>
    <message>
        <source>not a media file: %1</source>
        <translation>no es un archivo multimedia: %1</translation>
    </message>
    <message>
        <source>ffprobe took too long</source>
        <translation>ffprobe tardó demasiado</translation>
    </message>
    <message>
        <source>ffprobe not found</source>
        <translation>no se encontró ffprobe</translation>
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
        <source>Progress of the current file</source>
        <translation>Progreso del archivo actual</translation>
    </message>
    <message>
        <source>How far the file being converted has got, how long it has taken so far and about how long it still needs: mostly at the pace of the last half minute, blended with the whole file&apos;s. A file runs as long as it needs; only an FFmpeg that has made no progress for an hour is stopped.</source>
        <translation>Cuánto ha avanzado el archivo que se está convirtiendo, cuánto ha tardado hasta ahora y cuánto necesita aún aproximadamente: sobre todo al ritmo del último medio minuto, combinado con el de todo el archivo. Un archivo tarda lo que necesite; solo se detiene un FFmpeg que lleva una hora sin avanzar.</translation>
    </message>
    <message>
        <source>Time left in the batch, shown while a batch runs</source>
        <translation>Tiempo restante del lote, se muestra mientras se ejecuta un lote</translation>
    </message>
    <message>
        <source>Time of the current file, shown while a file converts</source>
        <translation>Tiempo del archivo actual, se muestra mientras se convierte un archivo</translation>
    </message>
</context>
<context>
    <name>QueueView</name>
    <message>
        <source>Show in Folder</source>
        <translation>Mostrar en la carpeta</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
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
    <message>
        <source>Keep all tracks, subtitles and tags</source>
        <translation>Conservar todas las pistas, subtítulos y etiquetas</translation>
    </message>
    <message>
        <source>Convert every video and audio track of each file, its subtitles, chapters, tags and cover, as far as the output format can hold them. What it cannot hold is said for each file in the log and in the file&apos;s tooltip.</source>
        <translation>Convertir cada pista de vídeo y de audio de cada archivo, con sus subtítulos, capítulos, etiquetas y su portada, en la medida en que el formato de salida pueda contenerlos. Lo que no pueda contener se indica para cada archivo en el registro y en su descripción emergente.</translation>
    </message>
    <message>
        <source>Not available: ffprobe, which comes with FFmpeg, was not found, and without it Tarnwhistle cannot tell which tracks a file holds.</source>
        <translation>No disponible: no se encontró ffprobe, que viene con FFmpeg, y sin él Tarnwhistle no puede saber qué pistas contiene un archivo.</translation>
    </message>
    <message>
        <source>Keep the originals&apos; dates</source>
        <translation>Conservar las fechas de los originales</translation>
    </message>
    <message>
        <source>Give each converted file the modification time of its original, so that a library sorted by date keeps its order.</source>
        <translation>Dar a cada archivo convertido la fecha de modificación de su original, para que una biblioteca ordenada por fecha conserve su orden.</translation>
    </message>
</context>
<context>
    <name>StreamPlan</name>
    <message>
        <source>1 video track</source>
        <translation>1 pista de vídeo</translation>
    </message>
    <message>
        <source>%1 video tracks</source>
        <translation>%1 pistas de vídeo</translation>
    </message>
    <message>
        <source>1 audio track</source>
        <translation>1 pista de audio</translation>
    </message>
    <message>
        <source>%1 audio tracks</source>
        <translation>%1 pistas de audio</translation>
    </message>
    <message>
        <source>1 subtitle</source>
        <translation>1 subtítulo</translation>
    </message>
    <message>
        <source>%1 subtitles</source>
        <translation>%1 subtítulos</translation>
    </message>
    <message>
        <source>1 image subtitle</source>
        <translation>1 subtítulo de imagen</translation>
    </message>
    <message>
        <source>%1 image subtitles</source>
        <translation>%1 subtítulos de imagen</translation>
    </message>
    <message>
        <source>1 attachment</source>
        <translation>1 adjunto</translation>
    </message>
    <message>
        <source>%1 attachments</source>
        <translation>%1 adjuntos</translation>
    </message>
    <message>
        <source>1 data stream</source>
        <translation>1 flujo de datos</translation>
    </message>
    <message>
        <source>%1 data streams</source>
        <translation>%1 flujos de datos</translation>
    </message>
    <message>
        <source>1 chapter</source>
        <translation>1 capítulo</translation>
    </message>
    <message>
        <source>%1 chapters</source>
        <translation>%1 capítulos</translation>
    </message>
    <message>
        <source>%1 (%2 holds one)</source>
        <translation>%1 (%2 solo admite una)</translation>
    </message>
    <message>
        <source>%1 (%2 holds none)</source>
        <translation>%1 (%2 no los admite)</translation>
    </message>
    <message>
        <source>%1 (%2 holds text subtitles only)</source>
        <translation>%1 (%2 solo admite subtítulos de texto)</translation>
    </message>
    <message>
        <source>the cover (%1 takes none as FFmpeg writes it)</source>
        <translation>la portada (%1 no la admite tal como FFmpeg lo escribe)</translation>
    </message>
    <message>
        <source>%1 (only mkv holds them)</source>
        <translation>%1 (solo mkv los admite)</translation>
    </message>
    <message>
        <source>%1 (never converted)</source>
        <translation>%1 (nunca se convierten)</translation>
    </message>
    <message>
        <source>tags (%1 holds none)</source>
        <translation>etiquetas (%1 no las admite)</translation>
    </message>
    <message>
        <source>track titles (%1 keeps none)</source>
        <translation>títulos de las pistas (%1 no conserva ninguno)</translation>
    </message>
    <message>
        <source>%1 (FFmpeg refused it: %2)</source>
        <translation>%1 (FFmpeg lo rechazó: %2)</translation>
    </message>
    <message>
        <source>video %1</source>
        <translation>vídeo %1</translation>
    </message>
    <message>
        <source>%1 as %2</source>
        <translation>%1 como %2</translation>
    </message>
    <message>
        <source>the cover</source>
        <translation>la portada</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>etiquetas</translation>
    </message>
    <message>
        <source>FFmpeg refused to keep %1 (%2): converting again without it.</source>
        <translation>FFmpeg se negó a conservar %1 (%2): se convierte de nuevo sin ello.</translation>
    </message>
    <message>
        <source>FFmpeg refused to keep all the file holds (%1): converting again with the streams FFmpeg chooses.</source>
        <translation>FFmpeg se negó a conservar todo lo que contiene el archivo (%1): se convierte de nuevo con los flujos que elige FFmpeg.</translation>
    </message>
    <message>
        <source>Kept: the streams FFmpeg chose by itself, one of each kind.</source>
        <translation>Conservado: los flujos que FFmpeg eligió por sí mismo, uno de cada tipo.</translation>
    </message>
    <message>
        <source>a video track</source>
        <translation>una pista de vídeo</translation>
    </message>
    <message>
        <source>an audio track</source>
        <translation>una pista de audio</translation>
    </message>
    <message>
        <source>a subtitle</source>
        <translation>un subtítulo</translation>
    </message>
    <message>
        <source>an attachment</source>
        <translation>un adjunto</translation>
    </message>
    <message>
        <source>Not known what the file holds, so FFmpeg chose its streams.</source>
        <translation>No se sabe qué contiene el archivo, así que FFmpeg eligió sus flujos.</translation>
    </message>
    <message>
        <source>Not known what the file holds (%1), so FFmpeg chose its streams.</source>
        <translation>No se sabe qué contiene el archivo (%1), así que FFmpeg eligió sus flujos.</translation>
    </message>
    <message>
        <source>Kept: nothing.</source>
        <translation>Conservado: nada.</translation>
    </message>
    <message>
        <source>Kept: %1.</source>
        <translation>Conservado: %1.</translation>
    </message>
    <message>
        <source>Left out: %1.</source>
        <translation>Omitido: %1.</translation>
    </message>
</context>
<context>
    <name>WhenDone</name>
    <message>
        <source>Do nothing</source>
        <translation>No hacer nada</translation>
    </message>
    <message>
        <source>Quit Tarnwhistle</source>
        <translation>Salir de Tarnwhistle</translation>
    </message>
    <message>
        <source>Suspend</source>
        <translation>Suspender</translation>
    </message>
    <message>
        <source>Power off</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>Tarnwhistle will power off the computer in 1 second.</source>
        <translation>Tarnwhistle apagará el equipo en 1 segundo.</translation>
    </message>
    <message numerus="yes">
        <source>Tarnwhistle will power off the computer in %n seconds.</source>
        <translation>
            <numerusform>Tarnwhistle apagará el equipo en %n segundo.</numerusform>
            <numerusform>Tarnwhistle apagará el equipo en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tarnwhistle will suspend the computer in 1 second.</source>
        <translation>Tarnwhistle suspenderá el equipo en 1 segundo.</translation>
    </message>
    <message numerus="yes">
        <source>Tarnwhistle will suspend the computer in %n seconds.</source>
        <translation>
            <numerusform>Tarnwhistle suspenderá el equipo en %n segundo.</numerusform>
            <numerusform>Tarnwhistle suspenderá el equipo en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tarnwhistle will quit in 1 second.</source>
        <translation>Tarnwhistle se cerrará en 1 segundo.</translation>
    </message>
    <message numerus="yes">
        <source>Tarnwhistle will quit in %n seconds.</source>
        <translation>
            <numerusform>Tarnwhistle se cerrará en %n segundo.</numerusform>
            <numerusform>Tarnwhistle se cerrará en %n segundos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Power Off Now</source>
        <translation>Apagar ahora</translation>
    </message>
    <message>
        <source>Suspend Now</source>
        <translation>Suspender ahora</translation>
    </message>
    <message>
        <source>Quit Now</source>
        <translation>Salir ahora</translation>
    </message>
    <message>
        <source>The batch&apos;s log has been saved as %1.</source>
        <translation>El registro del lote se ha guardado como %1.</translation>
    </message>
    <message>
        <source>The batch&apos;s log could not be saved as %1: %2</source>
        <translation>No se ha podido guardar el registro del lote como %1: %2</translation>
    </message>
    <message>
        <source>Paused: the battery is low. Connect the power to go on.</source>
        <translation>En pausa: la batería está baja. Conecte la corriente para continuar.</translation>
    </message>
    <message>
        <source>Paused: the battery is low (%1 %). Connect the power to go on.</source>
        <translation>En pausa: la batería está baja (%1 %). Conecte la corriente para continuar.</translation>
    </message>
</context>
</TS>
